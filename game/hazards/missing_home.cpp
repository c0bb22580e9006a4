/*
 * Steers a physics body toward the figure and turns its first segment contact into one delayed
 * blast. Awake pins the body, Update frees it within range and sets its turn and speed on each
 * frame spent there, and OnTriggerEnter2D starts the explosion sequence with or without a fuse.
 * Update keeps running during the fuse, which is how a latched missile goes on pulling.
 */
#include "game/hazards/missing_home.h"

#include "engine/core/asset_errors.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/hazards/run_links.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"

namespace game {

void MissingHome::Fields(engine::FieldVisitor& v) {
    v("is_launcher", is_launcher);
    v("speed", speed);
    v("rotate_speed", rotate_speed);
    v("par", par);
}

void MissingHome::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("completed", completed_);
}

void MissingHome::Validate(engine::AssetErrors& errors) const {
    if (!par) errors.AddField("par", "no explosion effect is set");
    if (speed <= 0) errors.AddField("speed", "must be above 0");
    if (!GetComponent<engine::Rigidbody2D>()) {
        errors.AddField("rig", "a missile needs a Rigidbody2D on its own object");
    }
}

void MissingHome::Awake() {
    rig_ = GetComponent<engine::Rigidbody2D>();
    // It hangs where it was placed; it may still turn.
    if (rig_) rig_->set_constraints(engine::RigidbodyConstraints2D::FreezePosition);
}

void MissingHome::Update() {
    Stickman* figure = Stickman::instance.get();
    engine::Rigidbody2D* body = rig_.get();
    if (!figure || !body) return;
    const engine::Vec3 target = figure->transform()->position();
    const engine::Vec2 from = body->position();
    const engine::Vec2 to(target.x, target.y);
    // Leaving the range again only skips the steering: the body is not pinned anew and its
    // velocities are not reset here.
    if (glm::distance(from, to) > kHomingRange) return;
    body->set_constraints(engine::RigidbodyConstraints2D::None);
    // Normalizing a zero vector would divide by zero, so a missile right on the figure gets no
    // steering.
    const engine::Vec2 d = glm::length(to - from) > 0 ? glm::normalize(to - from) : engine::Vec2(0);
    const engine::Vec3 right = transform()->right();
    // z of (d, 0) × right: positive when the figure lies clockwise of the heading.
    const float c = d.x * right.y - d.y * right.x;
    // Heading (1, 0) with the figure straight below, d = (0, -1), gives c = 1 and a turn of -200
    // at the default gain, which is clockwise. A figure dead ahead or dead behind gives 0, so no
    // turn.
    body->set_angular_velocity(-c * rotate_speed);
    body->set_velocity(engine::Vec2(right.x, right.y) * speed);
}

void MissingHome::OnTriggerEnter2D(engine::Collider2D* other) {
    if (completed_ || !other || !other->CompareTag(kTagBone)) return;
    // One missile, one blast: later segments it brushes are ignored.
    completed_ = true;
    RunTally::HazardFired(is_launcher ? "latching_missile" : "missile");
    engine::Transform* segment = other->transform();
    if (!is_launcher) {
        StartSequence(IEExplosion(segment, 0));
        return;
    }
    transform()->SetParent(segment, true);
    // On the segment's pivot before the hinge takes its anchor there.
    transform()->set_local_position(engine::Vec3(0));
    auto* hinge = game_object()->AddComponent<engine::HingeJoint2D>();
    hinge->set_connected_body(segment->GetComponent<engine::Rigidbody2D>());
    // Update reads this on its next frame: the default 20 becomes 22.
    speed *= kLatchSpeedUp;
    StartSequence(IEExplosion(segment, kLauncherFuse));
}

// The segment's Ref is tested after the wait, so a segment gone by then gets no impact while the
// effect and the sound still follow.
engine::Sequence MissingHome::IEExplosion(engine::Ref<engine::Transform> other, float duration) {
    co_await engine::WaitSeconds(duration);
    if (engine::Transform* effect = par.get()) {
        effect->game_object()->SetActive(true);
        effect->SetParent(RunLinks::RunContainer(), true);
    }
    if (Stickman* figure = Stickman::instance.get(); figure && other) {
        figure->ImpactBone(other.get(), transform());
    }
    game_object()->SetActive(false);
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->slowmotion, 1.0f);
}

}  // namespace game
