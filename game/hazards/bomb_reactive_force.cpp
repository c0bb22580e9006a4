/*
 * A bomb that blows up once, by its fuse or by a hard contact, whichever comes first. Start
 * launches a sequence that waits for the run or the demo to begin, then for the fuse, while the
 * collision callback compares speeds. Both end in bomb(), where exploded_ blocks a second blast.
 * The blast sorts what lies within the radius into figure, vehicle and loose bodies, then destroys
 * the object.
 */
#include "game/hazards/bomb_reactive_force.h"

#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/event.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/hazards/run_links.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/stickman.h"

namespace game {

namespace {

bool InHomeDemo() {
    StickVehicle* pairing = StickVehicle::instance.get();
    return pairing && pairing->is_home_intro;
}

engine::Vec2 Planar(const engine::Vec3& v) {
    return {v.x, v.y};
}

}  // namespace

void BombReactiveForce::Fields(engine::FieldVisitor& v) {
    v("force_can_break", force_can_break);
    v("force_push", force_push);
    v("par", par);
    v("radius_effect", radius_effect);
    v("life_time", life_time);
}

void BombReactiveForce::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("exploded", exploded_);
}

void BombReactiveForce::Actions(engine::ActionVisitor& a) {
    a("bomb", [this] { bomb(); });
}

void BombReactiveForce::Validate(engine::AssetErrors& errors) const {
    if (radius_effect <= 0) errors.AddField("radius_effect", "must be above 0");
    if (life_time <= 0) errors.AddField("life_time", "must be above 0");
    if (force_can_break < 0) errors.AddField("force_can_break", "must not be negative");
    if (!par) errors.AddField("par", "no explosion effect is set");
}

void BombReactiveForce::Awake() {
    rig_ = GetComponent<engine::Rigidbody2D>();
}

void BombReactiveForce::Start() {
    StartSequence(IEStart());
}

engine::Sequence BombReactiveForce::IEStart() {
    // The fuse burns only from the launch on. It counts real seconds, so slow motion doesn't
    // stretch it.
    co_await engine::WaitUntil([] { return RunLinks::Started() || InHomeDemo(); });
    co_await engine::WaitRealSeconds(life_time);
    bomb();
}

void BombReactiveForce::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (exploded_) return;
    // Compares velocities, not speeds: bodies meeting head-on at 12 and 10 give 22, above the
    // default 20, while the same speeds in one direction give 2. A missing body counts as standing
    // still.
    engine::Vec2 relative = rig_ ? rig_->velocity() : engine::Vec2(0);
    if (collision.rigidbody) relative -= collision.rigidbody->velocity();
    if (glm::length(relative) > force_can_break && !InHomeDemo()) bomb();
}

void BombReactiveForce::bomb() {
    if (exploded_) return;
    exploded_ = true;
    RunTally::HazardFired("bomb");
    if (engine::GameObject* effect = par.get()) {
        effect->SetActive(true);
        // Moved out before the bomb is destroyed, so that an effect placed under the bomb doesn't
        // go with it.
        effect->transform()->SetParent(RunLinks::RunContainer(), true);
    }
    const engine::Vec3 at = transform()->position();
    const engine::Vec2 centre = Planar(at);
    StickVehicle* pairing = StickVehicle::instance.get();
    Vehicle* ride = pairing ? pairing->vehicle.get() : nullptr;
    for (const engine::RaycastHit2D& hit :
         engine::Physics2D::CircleCastAll(centre, radius_effect, engine::Vec2(1, 0), 0)) {
        if (!hit.rigidbody || !hit.collider) continue;
        engine::GameObject* object = hit.collider->game_object();
        if (hit.rigidbody == rig_.get()) continue;  // the bomb itself
        if (object->CompareTag(kTagBone)) {
            if (Stickman* figure = Stickman::instance.get()) figure->SetImpactData(at);
            continue;
        }
        engine::Transform* vehicle_root = ride ? ride->transform() : nullptr;
        // The root and its direct children count as the ride; anything deeper falls through to the
        // push.
        if (vehicle_root && (object->transform() == vehicle_root ||
                             object->transform()->parent() == vehicle_root)) {
            ride->SetImpactData(at);
            continue;
        }
        // The push is a velocity set once. Scaled by the frame's duration it would push half
        // as hard at 120 frames per second as at 60; one fixed 60 Hz share keeps the designer's
        // strength at every frame rate.
        engine::Vec2 away = Planar(hit.transform->position()) - centre;
        // A body exactly at the centre has no direction, and normalizing a zero vector gives NaN,
        // so it is sent straight up.
        away = glm::length(away) > 0 ? glm::normalize(away) : engine::Vec2(0, 1);
        // The defaults give 1000 / 60, about 16.7 units per second, at any distance within the
        // radius. The old velocity is replaced, so finding a body through several colliders
        // doesn't add up.
        hit.rigidbody->set_velocity(away * force_push * kPushTimeStep);
    }
    engine::Destroy(game_object());
}

}  // namespace game
