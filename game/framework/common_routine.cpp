#include "game/framework/common_routine.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/time/time.h"

namespace game {

engine::Sequence CommonRoutine::Move(engine::Transform* trans, engine::Vec3 world_position,
                                     float sec) {
    const engine::Ref<engine::Transform> target = trans;
    if (!target) co_return;
    const engine::Vec3 start = target->position();
    float t = 0;
    while (t < 1) {
        // A zero duration gives an infinite (or NaN) step; std::min(1, NaN) is 1, so both end.
        t = std::min(1.0f, t + engine::Time::delta_time() / sec);
        if (!target) co_return;
        target->set_position(start + (world_position - start) * std::clamp(t, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
