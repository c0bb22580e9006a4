#pragma once

#include <any>
#include <vector>

namespace game {

/// The arguments of a pushed message, in order; each handler reads the ones it expects.
using EventArgs = std::vector<std::any>;

/// Base of everything that can listen on the event bus: EventClass (plain classes) and
/// EventBehaviour (components). The bus knows listeners by this identity.
class EventTarget {
public:
    virtual ~EventTarget() = default;
};

}  // namespace game
