#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Component;
class StepChain;

/// The chains of every component, created on demand and reused: a chain that is done comes
/// back here and is handed out again, so a game that runs the same chains over and over stops
/// creating them after the first use. One pool serves the process; it outlives every engine.
class StepChainPool {
public:
    static StepChainPool& shared();

    /// An idle chain (a new one only when none is idle), emptied and bound to `owner`.
    StepChain* Take(Component* owner);
    /// Gives a chain back: its steps are dropped (their captures freed), its owner forgotten.
    void Return(StepChain* chain);

    /// Chains created so far.
    std::size_t size() const { return chains_.size(); }
    /// Chains waiting to be handed out.
    std::size_t idle() const { return idle_.size(); }

private:
    std::vector<std::unique_ptr<StepChain>> chains_;
    std::vector<StepChain*> idle_;
};

}  // namespace engine
