/*
 * Runs the life of game objects and components, from creation through activation and per-frame
 * calls to destruction. Placing, reparenting or activating an object ends in RefreshActive, which
 * compares the wanted state with the stored one and cascades Wake, EnableCallbacks or
 * DisableCallbacks down the tree. An enabled component first waits in the start queue; RunStarts
 * calls Start and then adds it to the frame lists that the Run functions walk. Destruction marks
 * objects dead at once but parks their memory until FlushDestroyed, so raw pointers on the call
 * stack outlive the callbacks. Callbacks may change nearly anything, so loops walk copies or fixed
 * counts and recheck state after each call.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {

namespace {
World* current_world = nullptr;
constexpr std::size_t kPrefetchAhead = 8;
}  // namespace

std::vector<GameObject*> World::SubtreeOf(const GameObject* object) {
    std::vector<GameObject*> out;
    object->CollectSubtree(out, true);
    return out;
}

World::World() {
    current_world = this;
    // Goes in first so that loaded_scenes() lists it first. Setting loaded_ directly is enough
    // here, because a new scene has no roots to wake.
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent->loaded_ = true;
    persistent->persistent_ = true;
    persistent_scene_ = persistent.get();
    scenes_.push_back(std::move(persistent));
    Scene* main = CreateScene("Untitled", -1);
    main->loaded_ = true;
    active_scene_ = main;
}

World::~World() {
    // Tear down without lifecycle calls: the process (or test) is ending.
    destroy_queue_.clear();
    start_queue_.clear();
    // Everything is marked dead before objects_.clear() frees the first object, so a Ref tested by
    // some destructor already reads false.
    for (auto& [id, object] : objects_) {
        for (auto& c : object->components_) c->MarkDead();
        object->transform_->MarkDead();
        object->MarkDead();
    }
    objects_.clear();
    dead_objects_.clear();
    dead_components_.clear();
    // A newer World may have replaced this one as current, and its pointer must then stay.
    if (current_world == this) current_world = nullptr;
}

World* World::current() { return current_world; }

void World::ReportError(const Component* c, const char* what, const char* message) {
    const char* name = c && c->game_object() ? c->game_object()->name().c_str() : "?";
    const char* type = c ? c->TypeName() : "?";
    Log::Error("{}.{} on '{}' failed: {}", type, what, name, message);
}

// ---------------------------------------------------------------- creation

GameObject* World::CreateDetached(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = object.get();
    objects_.emplace(raw->id(), std::move(object));
    return raw;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* object = CreateDetached(std::move(name));
    if (parent) {
        object->transform()->SetParent(parent, false);
    } else {
        PlaceInScene(object, nullptr);
    }
    return object;
}

// Detaching first keeps the object listed in one place only, either a parent's children or one
// scene's roots. In a scene that is not loaded yet the object stays asleep until ActivateScene.
void World::PlaceInScene(GameObject* object, Scene* scene) {
    if (!scene) scene = active_scene_;
    DetachFromParentOrScene(object);
    object->scene_ = scene;
    scene->roots_.push_back(object);
    RefreshActive(object);
}

Scene* World::CreateScene(std::string name, int build_index) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), build_index));
    return scenes_.back().get();
}

void World::ActivateScene(Scene* scene) {
    if (scene->loaded_) return;
    // Must be set before the loop, since RefreshActive reads it to decide whether a root may be
    // active.
    scene->loaded_ = true;
    // Awake and OnEnable can add or remove roots, so the loop walks a copy. Roots added meanwhile
    // need no visit: PlaceInScene refreshes them itself.
    const std::vector<GameObject*> roots = scene->roots_;
    for (GameObject* root : roots) {
        if (root->alive()) RefreshActive(root);
    }
}

// Destroys the roots in passes, because callbacks can add new roots during a pass. A pass that
// finds only dead or dying roots makes no progress and ends the loop, which would otherwise spin
// forever when unloading is started from a callback of a dying root.
void World::UnloadScene(Scene* scene) {
    // OnDisable / OnDestroy may make objects (an effect spawned by a dying hazard); they land in
    // this scene while it is still the active one, never wake, and go with it.
    scene->unloading_ = true;
    for (bool progress = true; progress && !scene->roots_.empty();) {
        progress = false;
        const std::vector<GameObject*> roots = scene->roots_;
        for (GameObject* root : roots) {
            if (!root->alive() || root->dying_) continue;
            DestroyObjectNow(root);
            progress = true;
        }
    }
    if (active_scene_ == scene) active_scene_ = nullptr;
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (!active_scene_) {
        for (auto& s : scenes_) {
            // There is no break, so the last match wins: with loaded scenes A, B and C after the
            // persistent one, unloading the active A makes C active.
            if (!s->persistent_ && s->loaded_) active_scene_ = s.get();
        }
    }
}

std::vector<Scene*> World::loaded_scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        if (s->loaded_) out.push_back(s.get());
    }
    return out;
}

// Counts only loaded scenes. With scenes persistent (loaded), A (not loaded) and B (loaded), B
// gets 1, and asking for A gives 2, the count.
int World::LoadedSceneIndex(const Scene* scene) const {
    int index = 0;
    for (const auto& s : scenes_) {
        if (!s->loaded_) continue;
        if (s.get() == scene) return index;
        ++index;
    }
    return index;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, even when a child is passed, because a child's activity follows its
    // parent and not a scene.
    GameObject* root = object->transform()->root()->game_object();
    if (root->scene_ == persistent_scene_) return;
    Scene* old = root->scene_;
    if (old) std::erase(old->roots_, root);
    root->scene_ = persistent_scene_;
    persistent_scene_->roots_.push_back(root);
    // Wakes a tree that came from a detached state or from a scene not yet loaded; for one already
    // active this changes nothing.
    RefreshActive(root);
}

std::vector<GameObject*> World::AllObjects(bool include_inactive) const {
    std::vector<GameObject*> out;
    for (const auto& scene : scenes_) {
        if (!scene->loaded_) continue;
        for (GameObject* root : scene->roots_) {
            if (root->alive()) root->CollectSubtree(out, include_inactive);
        }
    }
    return out;
}

// ---------------------------------------------------------------- activation

void World::DetachFromParentOrScene(GameObject* object) {
    Transform* t = object->transform();
    if (t->parent_) {
        std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
    } else if (object->scene_) {
        std::erase(object->scene_->roots_, object);
    }
    object->scene_ = nullptr;
}

// Brings the stored active flag in line with the object's own flag and its parent or scene, then
// tells components and children. The parent's stored flag is trusted as it is, so parents must be
// refreshed before their children.
void World::RefreshActive(GameObject* object) {
    const Transform* parent = object->transform()->parent();
    bool should;
    if (parent) {
        should = object->active_self_ && parent->game_object()->active_in_hierarchy_;
    } else {
        should = object->active_self_ && object->scene_ && object->scene_->loaded_ &&
                 !object->scene_->unloading_;
    }
    if ((object->destroy_queued_ || object->dying_) && should && !object->active_in_hierarchy_) {
        // An object waiting for (or in) its destruction is not woken by a late activation.
        should = false;
    }
    // Without a change the whole subtree is skipped, as its state depends on this flag. This also
    // ends the recursion when a callback has already brought the object to the wanted state.
    if (should == object->active_in_hierarchy_) return;
    object->active_in_hierarchy_ = should;

    Ref<GameObject> self(object);
    // Components first (top-down), then children; any call may change the hierarchy, so lists
    // are copied and the object's state is checked again after each call.
    std::vector<Ref<Component>> components;
    components.reserve(object->components_.size());
    for (auto& c : object->components_) components.emplace_back(c.get());
    for (auto& ref : components) {
        if (!self) return;
        // One call may destroy a later component; the others still take their turn.
        Component* c = ref.get();
        if (!c) continue;
        if (should) {
            // A callback switched the object off again; that nested RefreshActive has already
            // dealt with the components, so going on would enable them under an inactive object.
            if (!object->active_in_hierarchy_) break;
            Wake(c);
            // Awake may have destroyed or disabled the component or deactivated its object, and
            // then OnEnable must not follow.
            if (c->alive() && c->enabled_ && object->active_in_hierarchy_) EnableCallbacks(c);
        } else {
            if (object->active_in_hierarchy_) break;
            DisableCallbacks(c);
        }
    }
    if (!self) return;
    std::vector<Ref<Transform>> children(object->transform()->children_.begin(),
                                         object->transform()->children_.end());
    for (auto& child : children) {
        if (!self) return;
        // Each child works out its own state from the current flag, so this stays right even if
        // the loop above stopped early.
        if (child) RefreshActive(child->game_object());
    }
}

// The flag is set before the call, so an activation triggered from inside Awake does not run it a
// second time. An Awake that throws is logged and not tried again.
void World::Wake(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void World::EnableCallbacks(Component* c) {
    // enabled_called_ pairs each OnEnable with one OnDisable. Components in destruction are
    // refused, so an OnDestroy that reactivates something cannot revive them.
    if (c->enabled_called_ || c->destroying_) return;
    c->enabled_called_ = true;
    // A component joins the frame lists once it has started, so the loops need no check.
    if (c->started_) {
        AddToFrameLists(c);
    } else if (!c->start_queued_) {
        // The flag prevents a double entry when a component is disabled and enabled again before
        // its Start.
        c->start_queued_ = true;
        start_queue_.emplace_back(c);
    }
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::AddToFrameLists(Component* c) {
    const unsigned mask = c->FrameCallMask();
    if (mask & kUpdateCall) AddTo(update_list_, c, &Component::update_slot_);
    if (mask & kFixedUpdateCall) AddTo(fixed_list_, c, &Component::fixed_slot_);
    if (mask & kLateUpdateCall) AddTo(late_list_, c, &Component::late_slot_);
}

void World::DisableCallbacks(Component* c) {
    if (!c->enabled_called_) return;
    c->enabled_called_ = false;
    // Leaving the lists before OnDisable means that a frame loop in progress meets a null entry
    // and skips the component for the rest of the walk.
    RemoveFrom(update_list_, c, &Component::update_slot_);
    RemoveFrom(fixed_list_, c, &Component::fixed_slot_);
    RemoveFrom(late_list_, c, &Component::late_slot_);
    c->StopAllSequences();
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::OnAttached(Component* c) {
    GameObject* object = c->game_object_;
    if (!object->active_in_hierarchy_) return;
    Wake(c);
    if (c->alive() && c->enabled_ && object->active_in_hierarchy_) EnableCallbacks(c);
}

// Toggling a component under an inactive object calls nothing now; RefreshActive reads enabled_
// when the object becomes active.
void World::OnEnabledChanged(Component* c) {
    if (!c->game_object_->active_in_hierarchy_) return;
    if (c->enabled_) {
        Wake(c);
        EnableCallbacks(c);
    } else {
        DisableCallbacks(c);
    }
}

// The old parent is not needed, since the new state follows from the current parent or scene
// alone.
void World::OnParentChanged(GameObject* object, Transform*) { RefreshActive(object); }

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroy_queued_) return;
        go->destroy_queued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroying_ || dynamic_cast<Transform*>(c)) return;
    }
    destroy_queue_.emplace_back(object);
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (!dynamic_cast<Transform*>(c)) DestroyComponentNow(c);
    }
}

void World::DestroyObjectNow(GameObject* object) {
    if (!object->alive() || object->dying_) return;
    Ref<GameObject> self(object);
    // The callbacks below may change the hierarchy (a pooled child going back to its pool, an
    // effect made under the dying object, an ancestor destroyed at once), so the subtree is read
    // again after each phase, and a second call for a dying object does nothing.
    std::vector<GameObject*> subtree = SubtreeOf(object);
    // Marking the whole subtree up front keeps RefreshActive from waking any of it while OnDisable
    // runs.
    for (GameObject* g : subtree) g->dying_ = true;
    // Deactivation first: OnDisable through the subtree.
    if (object->active_in_hierarchy_) {
        object->active_self_ = false;
        RefreshActive(object);
    }
    if (!self) return;
    // What OnDisable moved out lives on where it went.
    for (GameObject* g : subtree) {
        if (g->alive() && !g->transform()->IsChildOf(object->transform())) g->dying_ = false;
    }
    for (GameObject* g : subtree) {
        // While marked as dying, these objects were refused activation in their new place. With
        // the mark gone, one moved under an active parent wakes here.
        if (g->alive() && !g->dying_) RefreshActive(g);
    }
    if (!self) return;
    // Read again because OnDisable may have added or removed children. This list fixes who gets
    // OnDestroy; an object added later is buried without that call.
    const std::vector<GameObject*> doomed = SubtreeOf(object);
    // Then OnDestroy for every component that woke, parents before children, once each.
    std::vector<Ref<Component>> woken;
    for (GameObject* g : doomed) {
        g->dying_ = true;
        for (auto& c : g->components_) {
            c->destroying_ = true;
            if (c->awoken_ && !c->on_destroy_called_) woken.emplace_back(c.get());
        }
    }
    for (auto& ref : woken) {
        Component* c = ref.get();
        // An earlier OnDestroy may have destroyed this component at once, in which case its own
        // call has already been made.
        if (!c || c->on_destroy_called_) continue;
        c->on_destroy_called_ = true;
        Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    if (!self) return;
    // Everything under the object now goes with it; what OnDestroy moved out has had its last
    // call and is unlinked from where it went. Memory goes at the end of the frame.
    std::vector<GameObject*> buried = SubtreeOf(object);
    std::unordered_set<GameObject*> in_burial(buried.begin(), buried.end());
    for (GameObject* g : doomed) {
        if (!g->alive() || in_burial.count(g)) continue;
        DetachFromParentOrScene(g);
        // Whatever now hangs under a moved-out object is taken too. The set keeps each object in
        // buried once, even when one moved-out object sits under another.
        for (GameObject* d : SubtreeOf(g)) {
            if (in_burial.insert(d).second) buried.push_back(d);
        }
    }
    DetachFromParentOrScene(object);
    for (GameObject* g : buried) {
        g->dying_ = true;
        for (auto& c : g->components_) {
            c->destroying_ = true;
            c->StopAllSequences();
            c->MarkDead();
        }
        g->transform_->MarkDead();
        g->MarkDead();
    }
    // Ownership moves out of objects_ at once, so object_count() drops now, while the memory stays
    // until FlushDestroyed clears dead_objects_.
    for (GameObject* g : buried) {
        auto it = objects_.find(g->id());
        if (it != objects_.end()) {
            dead_objects_.push_back(std::move(it->second));
            objects_.erase(it);
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c->alive() || c->destroying_) return;
    // Runs before destroying_ is set, so OnDisable comes before OnDestroy just as for whole
    // objects.
    DisableCallbacks(c);
    c->destroying_ = true;
    if (c->awoken_ && !c->on_destroy_called_) {
        c->on_destroy_called_ = true;
        Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    c->StopAllSequences();
    c->MarkDead();
    GameObject* object = c->game_object_;
    auto& list = object->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // Nothing is found when OnDisable or OnDestroy already removed the component through a nested
    // destruction.
    if (it != list.end()) {
        dead_components_.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::FlushDestroyed() {
    // Destruction may queue more (OnDestroy destroying others): loop until quiet.
    while (!destroy_queue_.empty()) {
        std::vector<Ref<Object>> queue;
        // Callbacks append to destroy_queue_ while this batch runs; swapping keeps the loop's
        // vector untouched and leaves new entries for the next round.
        queue.swap(destroy_queue_);
        for (auto& ref : queue) {
            Object* object = ref.get();
            if (!object) continue;
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                DestroyObjectNow(go);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                DestroyComponentNow(c);
            }
        }
    }
    dead_components_.clear();
    dead_objects_.clear();
    // Compact writes to each component still listed, so a component must have passed through
    // DisableCallbacks before its memory is freed above.
    Compact(update_list_, &Component::update_slot_);
    Compact(fixed_list_, &Component::fixed_slot_);
    Compact(late_list_, &Component::late_slot_);
}

// ---------------------------------------------------------------- frame lists

void World::AddTo(FrameList& list, Component* c, int Component::* slot) {
    if (c->*slot >= 0) return;
    c->*slot = static_cast<int>(list.items.size());
    list.items.push_back(c);
}

void World::RemoveFrom(FrameList& list, Component* c, int Component::* slot) {
    const int index = c->*slot;
    if (index < 0) return;
    // Leaves a hole instead of erasing, since shifting entries would make a running loop skip a
    // component and would spoil the slots of the others.
    list.items[static_cast<std::size_t>(index)] = nullptr;
    c->*slot = -1;
    ++list.holes;
}

// Closes the holes in order and renumbers the slots: A, null, B, C becomes A, B, C with slots 0,
// 1, 2. A list being walked is left alone until a later flush.
void World::Compact(FrameList& list, int Component::* slot) {
    if (list.iterating || list.holes == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->*slot = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

void World::RunStarts() {
    // Repeats until the queue stays empty, so a component created and enabled in another's Start
    // gets its own Start in the same call.
    while (!start_queue_.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(start_queue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            c->start_queued_ = false;
            // A component disabled while waiting is dropped without Start; with start_queued_
            // cleared, enabling it later queues it again.
            if (c->started_ || !c->enabled_called_) continue;
            c->started_ = true;
            Guard(c, "Start", [c] { c->Start(); });
            // Start may have disabled or destroyed the component. If it was switched off and on
            // again, EnableCallbacks has already listed it and AddTo ignores the repeat.
            if (ref && c->enabled_called_) AddToFrameLists(c);
        }
    }
}

void World::RunFixedUpdate() {
    ++fixed_list_.iterating;
    // The count is taken once, so components added during the walk have their first call in the
    // next one. Indexing is needed because such an add may reallocate the vector.
    const std::size_t n = fixed_list_.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = fixed_list_.items[i];
        if (c) Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    --fixed_list_.iterating;
}

void World::RunUpdate() {
    ++update_list_.iterating;
    const std::size_t n = update_list_.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Fetching a few components ahead hides most of the memory latency of the walk.
        if (i + kPrefetchAhead < n) __builtin_prefetch(update_list_.items[i + kPrefetchAhead]);
        Component* c = update_list_.items[i];
        if (c) Guard(c, "Update", [c] { c->Update(); });
    }
    --update_list_.iterating;
}

void World::RunLateUpdate() {
    // While this count is above zero Compact leaves the list alone, so a flush from a callback
    // cannot shift entries. Guard catches what LateUpdate throws, so the count comes down again.
    ++late_list_.iterating;
    const std::size_t n = late_list_.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = late_list_.items[i];
        if (c) Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    --late_list_.iterating;
}

// ---------------------------------------------------------------- free functions

void Destroy(Object* object) { World::current()->Destroy(object); }
// These free forms go through World::current(), so a World must exist when they are called.
void DestroyImmediate(Object* object) { World::current()->DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { World::current()->DontDestroyOnLoad(object); }

}  // namespace engine
