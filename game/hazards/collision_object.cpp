/*
 * Passes each new solid contact on to the wired event, whatever was touched.
 */
#include "game/hazards/collision_object.h"

namespace game {

void CollisionObject::Fields(engine::FieldVisitor& v) {
    v("on_collision", on_collision);
}

void CollisionObject::OnCollisionEnter2D(const engine::Collision2D&) {
    on_collision.Invoke();
}

}  // namespace game
