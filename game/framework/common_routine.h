#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/sequence/sequence.h"

namespace game {

/// Small reusable timed sequences.
class CommonRoutine {
public:
    /// Moves `trans` in a straight line from where it is now to `world_position` over `sec`
    /// seconds of game time (slow motion stretches it), one step per frame. Start it with
    /// Component::StartSequence. The target is reached exactly in the frame in which the
    /// progress reaches 1, and the sequence ends on the next frame. Ends at once when the
    /// object is destroyed.
    static engine::Sequence Move(engine::Transform* trans, engine::Vec3 world_position, float sec);
};

}  // namespace game
