#pragma once

#include "engine/ui/button.h"

namespace game {

/// The button every screen uses: a standard button that also raises its own enter / down /
/// exit / up events and shrinks while pressed (real time, so it works while paused).
class ButtonEffectLogic : public engine::Button {
    ENGINE_COMPONENT(ButtonEffectLogic)

public:
    bool hasEffect = true;
    engine::Event onEnter;
    engine::Event onDown;
    engine::Event onExit;
    engine::Event onUp;
    /// The button's own scale when it was created.
    engine::Vec3 initScale{1};

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    /// The press effect alone: from initScale to 0.9 × initScale in 0.1 s, in-bounce.
    void EffectDown();
    /// The release effect alone: back to initScale at once (a tween to it of 0.1 s, out-bounce).
    void EffectUp();
};

}  // namespace game
