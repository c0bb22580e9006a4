#pragma once

#include "engine/sequence/chain_builder.h"

namespace engine {
class Component;
}

namespace game {

/// Helpers every component may use.
class MonobehaviourExtend {
public:
    /// Takes a step chain bound to `component` from the pool; write its steps on the builder.
    /// The chain starts at the end of the statement (or at `Play`), stops with the component,
    /// and returns to the pool when done.
    static engine::ChainBuilder StartChain(engine::Component* component) {
        return engine::ChainBuilder(component);
    }
};

}  // namespace game
