/*
 * A flying attacker that hangs near the camera and fires beams at the figure in bursts. The first
 * bone to enter its trigger starts a sequence that sets the burst time, waits and then parks the
 * attacker. While that time is above 0, Update moves, aims and fires. The two share
 * follow_cam_duration_, and active_ stays set, so the attack runs once.
 */
#include "game/hazards/ironman.h"

#include <algorithm>
#include <cmath>

#include "engine/core/asset_errors.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/line_renderer.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/hazards/beam_strike.h"
#include "game/run/stickman.h"

namespace game {

namespace {

constexpr float kWanderRadius = 0.5f;
constexpr float kWanderSeconds = 3;

engine::Vec2 Wander() {
    return engine::Random::InsideUnitCircle() * kWanderRadius;
}

}  // namespace

void Ironman::Fields(engine::FieldVisitor& v) {
    v("line1", line1);
    v("line2", line2);
    v("hit_par", hit_par);
    v("fire_count", fire_count);
}

void Ironman::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("follow_cam_duration", follow_cam_duration_);
    v("offset", offset_);
    v("active", active_);
    v("last_bone", last_bone_);
    v("change_offet_duration", change_offet_duration_);
    v("hits", hits_);
}

void Ironman::Validate(engine::AssetErrors& errors) const {
    if (!line1) errors.AddField("line1", "no beam set");
    if (!line2) errors.AddField("line2", "no beam set");
    if (fire_count < 0) errors.AddField("fire_count", "must be 0 or more");
}

void Ironman::OnTriggerEnter2D(engine::Collider2D* other) {
    if (active_ || !other || !other->game_object()->CompareTag(kTagBone)) return;
    active_ = true;
    StartSequence(IEActive());
}

engine::Sequence Ironman::IEActive() {
    BeamStrike::Hide({line1.get(), line2.get()});
    // The field itself is used up: with 3, three bursts follow, and with 0 the attacker wakes but
    // never fires.
    while (fire_count > 0) {
        last_bone_.reset();
        follow_cam_duration_ = kBurstSeconds;
        fire_count -= 1;
        RunTally::HazardFired("attacker_drone");
        offset_ = Wander();
        co_await engine::WaitSeconds(kBurstSeconds);
        // The burst ends with its wait: the countdown of the per-frame work, summed frame by
        // frame, may still show a sliver left, and one more frame of it would fly the attacker
        // back onto the camera for the whole pause.
        follow_cam_duration_ = 0;
        // Leaves the camera, so that it stays behind in the level during the pause.
        transform()->SetParent(BeamStrike::RunContainer(), true);
        if (hit_par) hit_par->SetActive(false);
        // Update no longer touches the beams once the time is 0, so they have to be hidden here.
        BeamStrike::Hide({line1.get(), line2.get()});
        co_await engine::WaitSeconds(engine::Random::Range(2.0f, 3.0f));
    }
}

void Ironman::Update() {
    if (follow_cam_duration_ <= 0) return;
    Stickman* figure = Stickman::instance.get();
    // This returns before the countdown, so without a figure it is the sequence that ends the
    // burst.
    if (!figure) return;
    engine::Transform* own = transform();
    const float dt = engine::Time::delta_time();

    if (engine::Transform* rig = BeamStrike::CameraRig()) {
        if (own->parent() != rig) own->SetParent(rig, true);
        const engine::Vec3 p = own->position();
        const engine::Vec3 target = rig->position() + engine::Vec3(0, kHeightAboveCamera, 0);
        // A frame of 1/60 s covers a third of the way. From 0.05 s on the factor is held at 1, as
        // a larger one would overshoot the target.
        const float k = std::clamp(20 * dt, 0.0f, 1.0f);
        // The offset is added each frame and the pull works against it. At 60 frames per second
        // the attacker settles at twice the offset from the target, so at most 1 unit away.
        const engine::Vec3 from = p + engine::Vec3(offset_, 0);
        engine::Vec3 next = from + k * (target - from);
        next.z = 0;
        own->set_position(next);
    }

    const engine::Vec3 at = own->position();
    const engine::Vec3 aim = figure->transform()->position();
    // The extra 90 degrees suit a model that points down when unturned: a figure straight below
    // gives -90 + 90 = 0.
    const float angle = 90 + std::atan2(aim.y - at.y, aim.x - at.x) * engine::kRad2Deg;
    own->set_euler_angles(engine::Vec3(0, 0, angle));

    // Fired after the move and the turn, so the beams start from this frame's position.
    if (BeamStrike::Fire(own, engine::Vec2(aim.x - at.x, aim.y - at.y), kPullSpeed,
                         {line1.get(), line2.get()}, hit_par.get(), last_bone_)) {
        ++hits_;
    }

    follow_cam_duration_ -= dt;
    change_offet_duration_ -= dt;
    // The drift changes direction every 3 seconds of burst time; pauses don't count.
    if (change_offet_duration_ <= 0) {
        change_offet_duration_ = kWanderSeconds;
        offset_ = Wander();
    }
}

}  // namespace game
