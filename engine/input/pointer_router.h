#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class GameObject;
class UiSystem;

/// Takes the primary pointer's events to the UI first and to world colliders second.
///
/// A press goes to the topmost UI graphic under the pointer that takes presses (UiSystem's hit
/// test, in draw order); events bubble from that graphic's object up to the first object with a
/// handler of their kind (see PointerHandler for the enter / down / up / click / drag rules).
/// A UI element blocks the press even when nothing on it handles presses, and a
/// non-interactable button still takes it (it just does not click). Only a press that hits no
/// UI is tried against the world: the collider under the pointer (through the main camera) gets
/// OnMouseDown on every active component of its object, and that object gets OnMouseUp at the
/// release, wherever it happens.
class PointerRouter {
public:
    /// Pixels the pointer must travel from its press before a drag starts.
    static constexpr float kDragThreshold = 10;

    /// Finds the world object under a screen point, or null.
    using WorldPicker = std::function<GameObject*(Vec2 screen_point)>;

    PointerRouter();

    /// Handles one primary-pointer event (down, move, up, scroll).
    void Handle(const InputEvent& event);

    /// Replaces the world pick (tests); the default uses the main camera and Physics2D.
    void set_world_picker(WorldPicker picker) { world_picker_ = std::move(picker); }
    /// The UI object that took the current press (its down handler), or null.
    GameObject* ui_press_object() const { return press_object_.get(); }
    /// The world object that took the current press, or null.
    GameObject* world_press_object() const { return world_object_.get(); }
    bool dragging() const { return dragging_; }
    /// Objects the pointer is over now, deepest first.
    std::vector<GameObject*> hovered() const;
    /// Forgets every press and hover without sending events (a new scene, a reset).
    void Clear();

private:
    PointerEvent MakeEvent(const InputEvent& event, GameObject* current) const;
    GameObject* HitAt(Vec2 screen_point) const;
    void UpdateHover(GameObject* target, const PointerEvent& e);
    void Down(const InputEvent& event);
    void Move(const InputEvent& event);
    void Up(const InputEvent& event);
    void Scroll(const InputEvent& event);

    WorldPicker world_picker_;
    std::vector<Ref<GameObject>> hovered_;
    Ref<GameObject> press_object_;
    Ref<GameObject> drag_object_;
    Ref<GameObject> world_object_;
    bool pressed_ = false;
    bool eligible_for_click_ = false;
    bool dragging_ = false;
    Vec2 press_position_{0};
    Vec2 last_position_{0};
};

/// The first object from `from` up (itself included) with an active handler for `kind`, or null.
GameObject* FindPointerHandlerObject(GameObject* from, unsigned kind);
/// The world object whose collider lies under a screen point, through the main camera; null
/// when there is no camera or no collider there. Of several, the one in front (smallest z, then
/// latest in hierarchy order). Colliders under a canvas (the spin wheel's sectors) are UI, not
/// world objects. Called once per press, so a scan of the colliders is cheap enough.
GameObject* PickWorldCollider(Vec2 screen_point);

}  // namespace engine
