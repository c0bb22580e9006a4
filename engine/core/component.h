#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;
class ActionVisitor;
class AssetErrors;
class Collision2D;
class Collider2D;

/// Declares a component's type name, the name templates and scripts use for it.
#define ENGINE_COMPONENT(Type)                                      \
public:                                                             \
    static constexpr const char* kTypeName = #Type;                 \
    const char* TypeName() const override { return kTypeName; }     \
                                                                    \
private:

/// Which per-frame calls a component takes. Engine components that only react to the lifecycle
/// (renderers, colliders) return `kNoFrameCalls` so that the frame loop skips them.
enum FrameCalls : unsigned {
    kNoFrameCalls = 0,
    kUpdateCall = 1,
    kFixedUpdateCall = 2,
    kLateUpdateCall = 4,
    kAllFrameCalls = 7,
};

/// Base of all components. The engine calls the lifecycle in this order:
/// Awake (when the object is first active in the hierarchy), OnEnable / OnDisable (each time it
/// becomes active and enabled / stops being so), Start (once, just before its first Update or
/// FixedUpdate), FixedUpdate every physics step, Update every frame, LateUpdate after Update,
/// contact and visibility calls after the physics step, OnDestroy when it dies.
/// Components are owned by their GameObject; other code holds them through Ref.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    // Components are placed by ComponentHeap (see there why). The heap's slots are aligned to
    // 16 bytes; a type aligned more strictly (alignas(32) and up) takes the aligned global
    // allocation instead, which the compiler picks through the align_val_t overloads.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* pointer, std::size_t size, std::align_val_t alignment);

    virtual const char* TypeName() const = 0;

    GameObject* game_object() const { return game_object_; }
    Transform* transform() const;
    /// The object's name.
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    /// A disabled component gets no frame calls and no OnEnable.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool is_active_and_enabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Starts a timed sequence owned by this component. Its first step runs at once; it is
    /// stopped when the component is disabled, its object deactivated, or it is destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    /// Designer fields, listed once for templates, tools and scripts.
    virtual void Fields(FieldVisitor& visitor);
    /// What scripts, dumps and tools may read: the designer fields and, where a component has
    /// run-time figures worth reading (a run's score), those too. Defaults to Fields.
    virtual void Inspect(FieldVisitor& visitor) { Fields(visitor); }
    /// Named actions that wired events and scripts may call.
    virtual void Actions(ActionVisitor& visitor);
    /// Checks designer data after a template is loaded (lists shorter than their enumeration,
    /// missing references). Report through `errors.AddField(field, message)`.
    virtual void Validate(AssetErrors& errors) const;
    virtual unsigned FrameCallMask() const { return kAllFrameCalls; }

    // Lifecycle and messages; the engine calls them, game code overrides them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// The primary pointer was pressed on a collider of this object (UI did not take it).
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* game_object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool enabled_called_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool on_destroy_called_ = false;
    // Slots in the world's frame lists (-1 when not listed).
    int update_slot_ = -1;
    int fixed_slot_ = -1;
    int late_slot_ = -1;
    bool has_sequences_ = false;  // some sequence was started by it (the runner keeps them)
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return game_object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
    return game_object_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return game_object_->GetComponentInParent<T>();
}

}  // namespace engine
