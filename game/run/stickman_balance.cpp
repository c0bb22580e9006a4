#include "game/run/stickman_balance.h"

#include "engine/physics/rigidbody_2d.h"

namespace game {

void StickmanBalance::Fields(engine::FieldVisitor& v) {
    v("targetRotation", targetRotation);
    v("force", force);
}

void StickmanBalance::Awake() {
    init_force = force;
    rb = GetComponent<engine::Rigidbody2D>();
}

void StickmanBalance::Update() {
    if (!rb) return;
    const float t = engine::Clamp01(force * engine::Time::delta_time());
    rb->MoveRotation(engine::LerpAngle(rb->rotation(), targetRotation, t));
}

}  // namespace game
