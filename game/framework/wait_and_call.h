#pragma once

#include "engine/core/core.h"

namespace game {

/// A demonstration of step chains: when it starts it logs "1", waits 1 s of game time, logs
/// "2", waits 1 s, logs "end".
class WaitAndCall : public engine::Component {
    ENGINE_COMPONENT(WaitAndCall)

public:
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Start() override;
};

}  // namespace game
