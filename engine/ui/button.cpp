/*
 * Turns pointer events into a visual state and a click event, fading a graphic's tint as the state
 * changes. The pointer handlers set two flags; RefreshVisualState derives the state from these,
 * `interactable` and the canvas groups, and acts only when it differs from the state last shown.
 * Press checks interactability afresh and does not rely on the shown state.
 */
#include "engine/ui/button.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ColorBlock::Fields(FieldVisitor& v) {
    v("normal_color", normal_color);
    v("highlighted_color", highlighted_color);
    v("pressed_color", pressed_color);
    v("disabled_color", disabled_color);
    v("color_multiplier", color_multiplier);
    v("fade_duration", fade_duration);
}

void Button::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("target_graphic", target_graphic);
    v("colors", colors);
    v("on_click", on_click);
}

void Button::Actions(ActionVisitor& v) {
    v("Click", [this] { Press(); });
}

void Button::Awake() {
    RectTransform::Of(game_object());
}

// The graphic found is kept in the public field, so later calls skip the lookup until that graphic
// dies and its Ref tests false.
Graphic* Button::TargetGraphic() {
    // Looked up late: code may add the image after the button.
    if (!target_graphic) target_graphic = GetComponent<Graphic>();
    return target_graphic.get();
}

void Button::OnEnable() {
    RefreshVisualState(true);
}

void Button::OnDisable() {
    // Both flags are cleared so that a button disabled while held does not come back pressed.
    // Forgetting the shown state makes the next OnEnable apply its tint even if the state is the
    // same as before.
    pointer_inside_ = false;
    pointer_down_ = false;
    tint_tween_.Kill();
    has_shown_state_ = false;
    if (Graphic* g = TargetGraphic(); g && transition == ButtonTransition::ColorTint) {
        g->set_tint(TintFor(State::Normal));
    }
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(game_object());
}

Button::State Button::CurrentState() const {
    return StateWith(CanvasGroup::GroupsAllowInteraction(game_object()));
}

Button::State Button::StateWith(bool groups_allow) const {
    // The order decides: disabled wins over any pointer state. A press dragged off the button
    // shows Normal, and shows Pressed again if the pointer returns while still down.
    if (!interactable || !groups_allow) return State::Disabled;
    if (pointer_down_ && pointer_inside_) return State::Pressed;
    if (pointer_inside_) return State::Highlighted;
    return State::Normal;
}

Color Button::TintFor(State state) const {
    Color c = colors.normal_color;
    switch (state) {
        case State::Normal:
            c = colors.normal_color;
            break;
        case State::Highlighted:
            c = colors.highlighted_color;
            break;
        case State::Pressed:
            c = colors.pressed_color;
            break;
        case State::Disabled:
            c = colors.disabled_color;
            break;
    }
    // Alpha is scaled too, and nothing is clamped: a channel of 0.5 with a multiplier of 1.5 gives
    // 0.75.
    const float k = colors.color_multiplier;
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

void Button::RefreshVisualState(bool instant) {
    RefreshVisualState(instant, CanvasGroup::GroupsAllowInteraction(game_object()));
}

void Button::RefreshVisualState(bool instant, bool groups_allow) {
    const State state = StateWith(groups_allow);
    // Without this return, repeated calls in one state would kill and restart the fade each time.
    if (has_shown_state_ && state == shown_state_) return;
    shown_state_ = state;
    const bool first = !has_shown_state_;
    has_shown_state_ = true;
    Graphic* graphic = TargetGraphic();
    if (transition != ButtonTransition::ColorTint || !graphic) return;
    const Color end = TintFor(state);
    // The old fade stops where it is; the new one reads its start value from the graphic when it
    // starts, so the tint continues without a jump.
    tint_tween_.Kill();
    if (instant || first || colors.fade_duration <= 0) {
        graphic->set_tint(end);
        return;
    }
    // The tween's target is the button, so it can outlive the graphic; each callback therefore
    // tests this Ref.
    Ref<Graphic> target = graphic;
    tint_tween_ = TweenTo<Color>(
                      this, [target] { return target ? target->tint() : Color::White(); },
                      [target](const Color& c) {
                          if (target) target->set_tint(c);
                      },
                      end, colors.fade_duration)
                      .SetUpdate(TimeKind::Real)
                      .SetEase(Ease::Linear)
                      // Land on the state's tint exactly, not on an interpolation of it.
                      .OnComplete([target, end] {
                          if (target) target->set_tint(end);
                      });
}

void Button::Press() {
    // Press is also reached from the Click action and from direct calls, so the active check
    // belongs here.
    if (!is_active_and_enabled() || !IsInteractable()) return;
    on_click.Invoke();
}

void Button::OnPointerEnter(const PointerEvent&) {
    pointer_inside_ = true;
    RefreshVisualState();
}

void Button::OnPointerExit(const PointerEvent&) {
    pointer_inside_ = false;
    RefreshVisualState();
}

void Button::OnPointerDown(const PointerEvent&) {
    pointer_down_ = true;
    RefreshVisualState();
}

void Button::OnPointerUp(const PointerEvent&) {
    pointer_down_ = false;
    RefreshVisualState();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace engine
