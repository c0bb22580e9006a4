/*
 * Reports a hazard to the run tally when a bone touches it, by solid contact or through a trigger.
 * Each bone that enters makes its own report, and objects with other tags are ignored.
 */
#include "game/hazards/hazard_tally.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"

namespace game {

void HazardTally::Fields(engine::FieldVisitor& v) {
    v("kind", kind);
}

void HazardTally::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.game_object && collision.game_object->CompareTag(kTagBone)) RunTally::HazardFired(kind);
}

void HazardTally::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->game_object()->CompareTag(kTagBone)) RunTally::HazardFired(kind);
}

}  // namespace game
