#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class World;

/// A node of the scene graph: name, tag, layer, active flag, a Transform and components.
/// Created through World::CreateGameObject or Instantiate; owned by the World.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    /// Physics layer, 0..31.
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    /// The object's own flag.
    bool active_self() const { return active_self_; }
    /// Own flag and every ancestor's, in a loaded scene.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Activating calls Awake (first time) and OnEnable through the subtree; deactivating calls
    /// OnDisable through it.
    void SetActive(bool active);

    Transform* transform() const { return transform_.get(); }
    /// The parent's object, or null for a root.
    GameObject* parent_object() const;
    Scene* scene() const;

    /// Adds a component; if the object is active it is woken and enabled at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    /// Adds an already built component (templates use this).
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    /// Component by registered type name, or null.
    Component* GetComponentByName(const std::string& type_name) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// First active object with this name, or with this path ("a/b/c": b child of a) from a root.
    static GameObject* Find(const std::string& name_or_path);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit GameObject(World* world, std::string name);

    void CollectSubtree(std::vector<GameObject*>& out, bool include_inactive) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroy_queued_ = false;
    bool dying_ = false;  // DestroyObjectNow is running its callbacks for this object
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // only meaningful on roots; children read their root's
};

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_.get();
    } else {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) return t;
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
    std::vector<GameObject*> nodes;
    CollectSubtree(nodes, include_inactive);
    for (GameObject* node : nodes) {
        if (T* t = node->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
    std::vector<GameObject*> nodes;
    CollectSubtree(nodes, include_inactive);
    std::vector<T*> out;
    for (GameObject* node : nodes) {
        for (T* t : node->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_object()) {
        if (T* found = g->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
