#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

/// Owns every scene, object and component, and runs their lifecycle: activation cascades,
/// the frame lists (FixedUpdate, Update, LateUpdate), Start, and deferred destruction.
/// There is one world per engine; `World::current()` reaches it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();

    /// Creates an active object at the root of the active scene, or under `parent`.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Creates an object that belongs to no scene yet (inactive in the hierarchy until it is
    /// placed with Transform::SetParent or PlaceInScene). Templates are built this way so that
    /// every field is set before the first Awake.
    GameObject* CreateDetached(std::string name);
    /// Makes a detached object a root of `scene` (the active scene when null).
    void PlaceInScene(GameObject* object, Scene* scene = nullptr);

    /// Destroys a GameObject (with its children) or a Component at the end of the frame.
    void Destroy(Object* object);
    /// Destroys at once: OnDisable and OnDestroy run now and Refs read false now. The memory is
    /// released at the end of the frame, so destroying the running component is safe.
    void DestroyImmediate(Object* object);
    /// Moves a root object into the persistent scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Scenes.
    Scene* CreateScene(std::string name, int build_index);
    /// Marks a scene loaded and wakes its objects.
    void ActivateScene(Scene* scene);
    /// Destroys every object of a scene and forgets the scene.
    void UnloadScene(Scene* scene);
    Scene* active_scene() const { return active_scene_; }
    void set_active_scene(Scene* scene) { active_scene_ = scene; }
    Scene* persistent_scene() const { return persistent_scene_; }
    /// Loaded scenes in load order, the persistent one first.
    std::vector<Scene*> loaded_scenes() const;
    /// Place of `scene` among loaded_scenes(), or their count when it is not loaded.
    int LoadedSceneIndex(const Scene* scene) const;

    // Frame phases, called by the frame loop in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Carries out the deferred destructions and frees what was destroyed this frame.
    void FlushDestroyed();

    /// Every object of the loaded scenes, depth first in hierarchy order.
    std::vector<GameObject*> AllObjects(bool include_inactive) const;
    template <class T>
    T* FindObjectOfType(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool include_inactive = false) const;
    std::size_t object_count() const { return objects_.size(); }

    /// Calls `fn` and logs (instead of passing on) any error it throws: one failing component
    /// never stops the frame.
    template <class Fn>
    static void Guard(const Component* c, const char* what, Fn&& fn);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Activation.
    void RefreshActive(GameObject* object);
    void Wake(Component* c);
    void EnableCallbacks(Component* c);
    void AddToFrameLists(Component* c);
    void DisableCallbacks(Component* c);
    void OnAttached(Component* c);
    void OnEnabledChanged(Component* c);
    void OnParentChanged(GameObject* object, Transform* old_parent);
    void DetachFromParentOrScene(GameObject* object);

    // Destruction.
    /// The object and everything under it, inactive ones included, parents first.
    static std::vector<GameObject*> SubtreeOf(const GameObject* object);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* c);

    // Frame lists.
    struct FrameList {
        std::vector<Component*> items;
        std::size_t holes = 0;
        int iterating = 0;
    };
    void AddTo(FrameList& list, Component* c, int Component::* slot);
    void RemoveFrom(FrameList& list, Component* c, int Component::* slot);
    void Compact(FrameList& list, int Component::* slot);
    static void ReportError(const Component* c, const char* what, const char* message);

    std::map<ObjectId, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_scene_ = nullptr;
    Scene* active_scene_ = nullptr;
    FrameList update_list_;
    FrameList fixed_list_;
    FrameList late_list_;
    std::vector<Ref<Component>> start_queue_;
    std::vector<Ref<Object>> destroy_queue_;
    std::vector<std::unique_ptr<GameObject>> dead_objects_;
    std::vector<std::unique_ptr<Component>> dead_components_;
};

/// Destroys at the end of the frame (see World::Destroy).
void Destroy(Object* object);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool include_inactive = false) {
    return World::current()->FindObjectOfType<T>(include_inactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool include_inactive = false) {
    return World::current()->FindObjectsOfType<T>(include_inactive);
}

template <class T>
T* World::FindObjectOfType(bool include_inactive) const {
    for (GameObject* object : AllObjects(include_inactive)) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool include_inactive) const {
    std::vector<T*> out;
    for (GameObject* object : AllObjects(include_inactive)) {
        for (T* found : object->GetComponents<T>()) out.push_back(found);
    }
    return out;
}

template <class Fn>
void World::Guard(const Component* c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportError(c, what, e.what());
    } catch (...) {
        ReportError(c, what, "unknown error");
    }
}

}  // namespace engine
