#include "engine/sequence/step_chain.h"

#include "engine/core/component.h"
#include "engine/sequence/step_chain_pool.h"

namespace engine {

Sequence StepChain::Run(StepChainPool* pool) {
    // Destroyed with the coroutine's frame, whether the steps ran out or the sequence was stopped.
    struct GiveBack {
        StepChainPool* pool;
        StepChain* chain;
        ~GiveBack() { pool->Return(chain); }
    } give_back{pool, this};

    // By index: a called step may hand out other chains, never this one.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        switch (step.kind) {
            case StepKind::Call:
                if (step.call) step.call();
                // A call may have ended the owner; its sequence stops at the next wait anyway,
                // but no later call may run on a dead component.
                if (!owner_ || !owner_->is_active_and_enabled()) co_return;
                break;
            case StepKind::Wait:
                co_await WaitSeconds(step.seconds, step.clock);
                break;
            case StepKind::Frame:
                co_await NextFrame{};
                break;
        }
    }
}

}  // namespace engine
