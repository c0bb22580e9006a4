#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

namespace engine {

class Component;
class StepChainPool;

/// A chain of steps run one after another by a timed sequence of the component it is bound
/// to: calls, waits of game or real time, waits of one frame. Chains are pooled objects (see
/// StepChainPool): nobody creates or frees one; MonobehaviourExtend::StartChain hands one out
/// through a ChainBuilder, and the chain goes back to its pool when its steps are done or its
/// sequence is stopped (its component disabled, deactivated or destroyed).
class StepChain {
public:
    enum class StepKind { Call, Wait, Frame };
    struct Step {
        StepKind kind = StepKind::Call;
        std::function<void()> call;
        /// Wait: seconds of `clock`.
        float seconds = 0;
        TimeKind clock = TimeKind::Game;
    };

    StepChain() = default;
    StepChain(const StepChain&) = delete;
    StepChain& operator=(const StepChain&) = delete;

    /// The component the chain runs on while it is handed out; null while pooled.
    Component* owner() const { return owner_.get(); }
    /// The steps of the current use, in order (kept between uses only as capacity).
    const std::vector<Step>& steps() const { return steps_; }

private:
    friend class StepChainPool;
    friend class ChainBuilder;

    /// Runs the steps; gives the chain back to `pool` when it ends or is destroyed unfinished.
    Sequence Run(StepChainPool* pool);

    std::vector<Step> steps_;
    Ref<Component> owner_;
};

}  // namespace engine
