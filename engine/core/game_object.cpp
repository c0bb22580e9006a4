/*
 * Implements scene graph nodes and the searches over them. A node owns its transform and
 * components, while waking, enabling and activation are left to the World, which is told through
 * OnAttached and RefreshActive. CollectSubtree is the walk behind the GetComponent...InChildren
 * templates. The static finders go through the current World and return active objects.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(std::make_unique<Transform>()) {
    transform_->game_object_ = this;
    // The transform does not pass through AttachComponent, so it is marked awake by hand.
    transform_->awoken_ = true;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    // Setting the same value again must not refresh the subtree.
    if (active_self_ == active) return;
    active_self_ = active;
    world_->RefreshActive(this);
}

GameObject* GameObject::parent_object() const {
    Transform* parent = transform_->parent();
    return parent ? parent->game_object() : nullptr;
}

Scene* GameObject::scene() const { return transform_->root()->game_object()->scene_; }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and list entry are set before OnAttached, because that may wake the component at once
    // and its callbacks may look for their object or siblings.
    raw->game_object_ = this;
    components_.push_back(std::move(component));
    world_->OnAttached(raw);
    return raw;
}

Component* GameObject::GetComponentByName(const std::string& type_name) const {
    // The transform is held apart from components_, so the loop below would miss it.
    if (type_name == Transform::kTypeName) return transform_.get();
    for (const auto& c : components_) {
        if (c->alive() && type_name == c->TypeName()) return c.get();
    }
    return nullptr;
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out, bool include_inactive) const {
    // An inactive node makes its descendants inactive too, so the whole branch is cut here.
    if (!include_inactive && !active_in_hierarchy_) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* child : transform_->children()) {
        child->game_object()->CollectSubtree(out, include_inactive);
    }
}

namespace {
GameObject* FindByPathFrom(GameObject* root, const std::string& path) {
    const auto slash = path.find('/');
    // Without a slash the head is the whole path. "a/b/c" needs a root named "a" and then looks
    // for "b/c" below it.
    const std::string head = path.substr(0, slash);
    if (root->name() != head) return nullptr;
    if (slash == std::string::npos) return root;
    Transform* found = root->transform()->Find(path.substr(slash + 1));
    return found ? found->game_object() : nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name_or_path) {
    World* world = World::current();
    std::string path = name_or_path;
    // "/door" has no slash left after this and becomes a name search limited to roots;
    // "/house/door" is searched as a path.
    const bool rooted = !path.empty() && path[0] == '/';
    if (rooted) path.erase(0, 1);
    if (path.find('/') != std::string::npos) {
        for (Scene* scene : world->loaded_scenes()) {
            for (GameObject* root : scene->roots()) {
                GameObject* found = FindByPathFrom(root, path);
                // An inactive match does not end the search; another root may hold the same path
                // with an active object.
                if (found && found->active_in_hierarchy()) return found;
            }
        }
        return nullptr;
    }
    for (GameObject* object : world->AllObjects(false)) {
        if (object->name() == path && (!rooted || !object->parent_object())) return object;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* object : World::current()->AllObjects(false)) {
        if (object->tag() == tag) return object;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* object : World::current()->AllObjects(false)) {
        if (object->tag() == tag) out.push_back(object);
    }
    return out;
}

}  // namespace engine
