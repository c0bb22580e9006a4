#pragma once

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game {

/// The run's way to ask for slow motion: eases the global time scale toward a requested value
/// and plays a whoosh when slowing down. Lives on each level's copy, so every run starts with
/// `can_control` on.
class TimeScaleControl : public engine::Component {
    ENGINE_COMPONENT(TimeScaleControl)

public:
    static inline engine::Ref<TimeScaleControl> instance;

    /// Requests are obeyed only while true.
    bool can_control = true;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Inspect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void Set(float value, bool immediate);

private:
    engine::TweenHandle tween_;
    float sound_at_time_ = 0;
};

}  // namespace game
