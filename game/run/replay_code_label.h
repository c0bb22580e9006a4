#pragma once

#include "engine/core/core.h"

namespace game {

/// A text on the results screen that shows the finished run's replay code (empty for a run
/// of a level file, which a code cannot name).
class ReplayCodeLabel : public engine::Component {
    ENGINE_COMPONENT(ReplayCodeLabel)

public:
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void OnEnable() override;
};

}  // namespace game
