/*
 * Collects steps into a chain borrowed from the shared pool and starts it as a sequence on the
 * owning component. Each step method appends and returns the builder, so calls can be strung
 * together, and the destructor starts whatever was not started explicitly. A non-null chain
 * pointer means the builder still holds an unplayed chain.
 */
#include "engine/sequence/chain_builder.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/sequence/step_chain.h"
#include "engine/sequence/step_chain_pool.h"

namespace engine {

ChainBuilder::ChainBuilder(Component* owner) : chain_(StepChainPool::shared().Take(owner)) {}

// The source is left without a chain, so its destructor does not start the steps a second time.
ChainBuilder::ChainBuilder(ChainBuilder&& other) noexcept
    : chain_(std::exchange(other.chain_, nullptr)) {}

ChainBuilder::~ChainBuilder() {
    if (chain_) Play();
}

ChainBuilder& ChainBuilder::Add(StepChain::StepKind kind, std::function<void()> call,
                                float seconds, TimeKind clock) {
    // Once the chain has been played or moved away, further steps are silently ignored.
    if (chain_) {
        chain_->steps_.push_back(StepChain::Step{.kind = kind,
                                                 .call = std::move(call),
                                                 .seconds = seconds,
                                                 .clock = clock});
    }
    return *this;
}

ChainBuilder& ChainBuilder::Call(std::function<void()> call) {
    return Add(StepChain::StepKind::Call, std::move(call), 0, TimeKind::Game);
}

ChainBuilder& ChainBuilder::Wait(float seconds) {
    return Add(StepChain::StepKind::Wait, {}, seconds, TimeKind::Game);
}

ChainBuilder& ChainBuilder::WaitRealtime(float seconds) {
    return Add(StepChain::StepKind::Wait, {}, seconds, TimeKind::Real);
}

ChainBuilder& ChainBuilder::WaitFrame() {
    return Add(StepChain::StepKind::Frame, {}, 0, TimeKind::Game);
}

SequenceHandle ChainBuilder::Play() {
    // Giving up the pointer first makes a second Play, and the destructor after an explicit one,
    // do nothing.
    StepChain* chain = std::exchange(chain_, nullptr);
    if (!chain) return {};
    StepChainPool& pool = StepChainPool::shared();
    Component* owner = chain->owner();
    // The steps have nothing to run on, so the chain goes straight back to the pool unplayed.
    if (!owner) {
        Log::Error("A step chain without a live component was dropped");
        pool.Return(chain);
        return {};
    }
    SequenceHandle handle = owner->StartSequence(chain->Run(&pool));
    // Not running: either every step ran at once (the chain is back already) or the owner could
    // not start it (inactive), and a sequence that never began gives nothing back by itself.
    if (!handle.running()) pool.Return(chain);
    return handle;
}

}  // namespace engine
