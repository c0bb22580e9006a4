#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

/// The tints of a button's states, multiplied into its target graphic's colour.
struct ColorBlock {
    Color normal_color = Color::White();
    Color highlighted_color = Color::FromBytes(245, 245, 245);
    Color pressed_color = Color::FromBytes(200, 200, 200);
    Color disabled_color = Color::FromBytes(200, 200, 200, 128);
    /// Multiplies every state's tint (values above 1 brighten).
    float color_multiplier = 1;
    /// Seconds of real time a change of tint takes.
    float fade_duration = 0.1f;

    void Fields(FieldVisitor& visitor);
};

enum class ButtonTransition { None, ColorTint };

/// A pressable UI element: `on_click` is raised when the primary pointer is pressed and released
/// over it while it is interactable. Its target graphic is tinted by state. Derived buttons
/// (the game's ButtonEffectLogic) override the pointer handlers and call the base first.
class Button : public Component, public PointerHandler {
    ENGINE_COMPONENT(Button)

public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    /// Off: no click, disabled tint. Pointer handlers still run (the press is not passed on).
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    /// The graphic tinted by state; the object's own graphic when not set.
    Ref<Graphic> target_graphic;
    ColorBlock colors;
    Event on_click;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& visitor) override;
    /// "Click": raises `on_click` as a click would (when interactable).
    void Actions(ActionVisitor& visitor) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// `interactable` and every canvas group above allowing interaction.
    bool IsInteractable() const;
    bool is_pointer_inside() const { return pointer_inside_; }
    bool is_pointer_down() const { return pointer_down_; }
    /// The state its tint shows (or would show, for a transition of None).
    State CurrentState() const;
    /// Starts a tint change when the state differs from the one shown. Called by the pointer
    /// handlers and by the UI system each frame (so changes of `interactable` show).
    void RefreshVisualState(bool instant = false);
    /// The same when the caller already knows whether the canvas groups above allow
    /// interaction (the UI system's walk carries that down the tree).
    void RefreshVisualState(bool instant, bool groups_allow);
    /// Raises `on_click` when interactable; what a click does.
    void Press();

    unsigned PointerEvents() const override { return kPointerPressEvents; }
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    Color TintFor(State state) const;
    State StateWith(bool groups_allow) const;
    Graphic* TargetGraphic();

    bool pointer_inside_ = false;
    bool pointer_down_ = false;
    bool has_shown_state_ = false;
    State shown_state_ = State::Normal;
    TweenHandle tint_tween_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ButtonTransition, {"None", 0}, {"ColorTint", 1})
