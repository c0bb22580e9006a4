/*
 * Extends the standard button with its own events and a scale effect. Each pointer handler runs
 * the base handler, raises its event, then starts the effect. Entering shrinks the button just as
 * pressing does, and leaving restores it just as releasing does.
 */
#include "game/screens/button_effect_logic.h"

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game {

void ButtonEffectLogic::Fields(engine::FieldVisitor& v) {
    Button::Fields(v);
    v("hasEffect", hasEffect);
    v("onEnter", onEnter);
    v("onDown", onDown);
    v("onExit", onExit);
    v("onUp", onUp);
}

void ButtonEffectLogic::Awake() {
    Button::Awake();
    // Both effects start from this scale, not the current one, so repeated presses do not add up:
    // a scale of 2 goes to 1.8 each time, never to 1.62.
    initScale = transform()->local_scale();
}

void ButtonEffectLogic::OnDestroy() {
    // A running tween would otherwise still target a transform that is going away.
    engine::KillTweens(transform());
}

void ButtonEffectLogic::OnPointerEnter(const engine::PointerEvent& event) {
    Button::OnPointerEnter(event);
    onEnter.Invoke();
    EffectDown();
}

void ButtonEffectLogic::OnPointerExit(const engine::PointerEvent& event) {
    Button::OnPointerExit(event);
    onExit.Invoke();
    EffectUp();
}

void ButtonEffectLogic::OnPointerDown(const engine::PointerEvent& event) {
    Button::OnPointerDown(event);
    onDown.Invoke();
    EffectDown();
}

void ButtonEffectLogic::OnPointerUp(const engine::PointerEvent& event) {
    Button::OnPointerUp(event);
    onUp.Invoke();
    EffectUp();
}

void ButtonEffectLogic::EffectDown() {
    if (!hasEffect) return;
    transform()->set_local_scale(initScale);
    engine::DOScale(transform(), initScale * 0.9f, 0.1f)
        .SetEase(engine::Ease::InBounce)
        .SetUpdate(engine::TimeKind::Real);
}

void ButtonEffectLogic::EffectUp() {
    if (!hasEffect) return;
    transform()->set_local_scale(initScale);
    engine::DOScale(transform(), initScale, 0.1f)
        .SetEase(engine::Ease::OutBounce)
        .SetUpdate(engine::TimeKind::Real);
}

}  // namespace game
