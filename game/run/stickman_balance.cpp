#include "game/run/stickman_balance.h"

#include <algorithm>

#include "engine/physics/rigidbody_2d.h"

namespace game {

void StickmanBalance::Fields(engine::FieldVisitor& v) {
    v("targetRotation", targetRotation);
    v("force", force);
    v("max_turn_speed", max_turn_speed);
}

void StickmanBalance::Awake() {
    init_force = force;
    rb = GetComponent<engine::Rigidbody2D>();
}

void StickmanBalance::Update() {
    if (!rb) return;
    const float t = engine::Clamp01(force * engine::Time::delta_time());
    // A held segment has no spin of its own: the move puts back the spin the body had before
    // it, and a spin kept that way through seconds of holding would fling the limb the moment
    // the hold ends.
    rb->set_angular_velocity(0);
    const float from = rb->rotation();
    float turn = engine::DeltaAngle(from, engine::LerpAngle(from, targetRotation, t));
    if (max_turn_speed > 0) {
        const float most = max_turn_speed * engine::Time::delta_time();
        turn = std::clamp(turn, -most, most);
    }
    rb->MoveRotation(from + turn);
}

}  // namespace game
