/*
 * Hands out StepChain objects and takes them back for reuse. chains_ owns each chain for good,
 * while idle_ only points at those free to be taken.
 */
#include "engine/sequence/step_chain_pool.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/sequence/step_chain.h"

namespace engine {

StepChainPool& StepChainPool::shared() {
    static StepChainPool pool;
    return pool;
}

StepChain* StepChainPool::Take(Component* owner) {
    StepChain* chain = nullptr;
    if (idle_.empty()) {
        chains_.push_back(std::make_unique<StepChain>());
        chain = chains_.back().get();
        // Room for every chain coming back, so that a return never allocates.
        idle_.reserve(chains_.size());
    } else {
        chain = idle_.back();
        idle_.pop_back();
    }
    chain->steps_.clear();
    chain->owner_ = owner;
    return chain;
}

void StepChainPool::Return(StepChain* chain) {
    // A chain that is already idle is ignored; listed twice, it could be handed to two owners at
    // once.
    if (!chain || std::find(idle_.begin(), idle_.end(), chain) != idle_.end()) return;
    chain->steps_.clear();
    chain->owner_.reset();
    idle_.push_back(chain);
}

}  // namespace engine
