#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game {

/// A sliding prop (platform, crusher): after `delay` seconds of game time it travels `distance`
/// along its right axis at `speed`, comes straight back, rests `delay_step` seconds at the start
/// point and goes again, for its whole life. Give it a kinematic body so that what stands on it
/// is carried along.
class Movement : public engine::Component {
    ENGINE_COMPONENT(Movement)

public:
    /// World units along the right axis; 0 or more.
    float distance = 0;
    /// World units per second; above 0.
    float speed = 1;
    /// Seconds of game time before the first trip.
    float delay = 0;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    /// Fields plus the start point and the pause.
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Vec3 init_pos() const { return init_pos_; }
    float delay_step() const { return delay_step_; }

private:
    engine::Sequence IEMove();

    float delay_step_ = 0.5f;
    engine::Vec3 init_pos_{0};
    bool started_ = false;
    engine::TweenHandle move_;
};

}  // namespace game
