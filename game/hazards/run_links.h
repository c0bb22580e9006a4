#pragma once

#include "engine/core/core.h"

namespace game {

/// What the level's hazards read of the current run: the controller's run container (where
/// loose run objects go; null without a controller, so they stay at the scene root) and the
/// in-game screen's launch flag.
struct RunLinks {
    /// The controller's run container, or null.
    static engine::Transform* RunContainer();
    /// The player has launched the current run (the in-game screen's `started`).
    static bool Started();
};

}  // namespace game
