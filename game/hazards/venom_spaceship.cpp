/*
 * Runs a flying ship that attacks from above the camera once a body segment enters its trigger.
 * The sequence IEActive and the per-frame Update share `follow_cam_duration_`: the sequence sets
 * it to open a burst and zeroes it to close one, and Update moves and fires only while it is above
 * zero.
 */
#include "game/hazards/venom_spaceship.h"

#include <algorithm>

#include "engine/core/asset_errors.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/line_renderer.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/hazards/beam_strike.h"

namespace game {

void VenomSpaceship::Fields(engine::FieldVisitor& v) {
    v("line", line);
    v("hit_par", hit_par);
    v("fire_count", fire_count);
}

void VenomSpaceship::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("follow_cam_duration", follow_cam_duration_);
    v("active", active_);
    v("last_bone", last_bone_);
    v("hits", hits_);
}

void VenomSpaceship::Validate(engine::AssetErrors& errors) const {
    if (!line) errors.AddField("line", "no beam set");
    if (fire_count < 0) errors.AddField("fire_count", "must be 0 or more");
}

void VenomSpaceship::OnTriggerEnter2D(engine::Collider2D* other) {
    // `active_` is not reset afterwards, so the ship is triggered once and its bursts are not
    // started twice.
    if (active_ || !other || !other->game_object()->CompareTag(kTagBone)) return;
    active_ = true;
    StartSequence(IEActive());
}

engine::Sequence VenomSpaceship::IEActive() {
    BeamStrike::Hide({line.get()});
    while (fire_count > 0) {
        last_bone_.reset();
        follow_cam_duration_ = kBurstSeconds;
        fire_count -= 1;
        RunTally::HazardFired("attacker_ship");
        co_await engine::WaitSeconds(kBurstSeconds);
        // The burst ends with its wait (see Ironman: a sliver of countdown left over would fly
        // the ship back onto the camera for the pause).
        follow_cam_duration_ = 0;
        // Update attached the ship to the camera rig; it is taken off so that it does not travel
        // with the camera during the pause.
        transform()->SetParent(BeamStrike::RunContainer(), true);
        if (hit_par) hit_par->SetActive(false);
        BeamStrike::Hide({line.get()});
        co_await engine::WaitSeconds(engine::Random::Range(2.0f, 3.0f));
    }
}

void VenomSpaceship::Update() {
    if (follow_cam_duration_ <= 0) return;
    engine::Transform* own = transform();
    const float dt = engine::Time::delta_time();

    if (engine::Transform* rig = BeamStrike::CameraRig()) {
        if (own->parent() != rig) own->SetParent(rig, true);
        const engine::Vec3 p = own->position();
        const engine::Vec3 target = rig->position() + engine::Vec3(0, kHeightAboveCamera, 0);
        // Closes a share of the gap per frame: 0.4 at 0.02 s. From 0.05 s on the clamp holds it at
        // 1, so a slow frame lands on the target without overshooting.
        const float k = std::clamp(20 * dt, 0.0f, 1.0f);
        engine::Vec3 next = p + k * (target - p);
        next.z = 0;
        own->set_position(next);
    }

    follow_cam_duration_ -= dt;

    // Fired after the move, so the beam starts from this frame's position. Without a camera rig
    // the ship fires from where it is.
    const engine::Vec3 down = -own->up();
    if (BeamStrike::Fire(own, engine::Vec2(down.x, down.y), kPullSpeed, {line.get()}, hit_par.get(),
                         last_bone_)) {
        ++hits_;
    }
}

}  // namespace game
