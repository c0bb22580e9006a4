#pragma once

#include "engine/core/core.h"

namespace game {

/// A demonstration of CommonRoutine::Move: the object travels by `offset` (world units) over
/// `seconds` of game time, comes back the same way, and goes on doing so while it is active.
class MoveDemo : public engine::Component {
    ENGINE_COMPONENT(MoveDemo)

public:
    engine::Vec3 offset{6, 0, 0};
    float seconds = 1;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    /// Remembers where the object starts; the trips always begin and end there.
    void Awake() override;
    void OnEnable() override;

private:
    engine::Sequence IEBackAndForth();

    engine::Vec3 home_{0};
};

}  // namespace game
