#pragma once

#include "engine/core/core.h"

namespace game {

/// The lucky wheel's fixed pointer. Its trigger area (on the UI physics layer) remembers the
/// sector it entered last: that sector wins when the wheel stops. Each sector it passes makes
/// it click and flick.
class ArrowSpin : public engine::Component {
    ENGINE_COMPONENT(ArrowSpin)

public:
    /// Tag of the sectors' trigger areas.
    static constexpr const char* kRewardTag = "spin_reward";

    /// The sector object the trigger area entered most recently; empty until the first one,
    /// never cleared.
    engine::Ref<engine::GameObject> selected;
    /// The drawn pointer, flicked by each sector that passes; none: no flick.
    engine::Ref<engine::Transform> pointer;
    /// Degrees of the flick, and its real-time length in seconds.
    float flick_angle = 14;
    float flick_time = 0.12f;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    /// Sectors entered since the component was created.
    int passes() const { return passes_; }

private:
    int passes_ = 0;
};

}  // namespace game
