/*
 * Burns a one-shot fuse as a sequence, then shows the explosion, may kick the segment carrying the
 * bomb, and destroys the bomb's object. BombAfter starts the wait and bomb does the blast, while
 * leaving the screen ends everything without one. Both endings set done_, so whichever comes first
 * shuts out the other.
 */
#include "game/hazards/bomb.h"

#include "engine/core/asset_errors.h"
#include "engine/core/event.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/hazards/run_links.h"
#include "game/run/a_sound.h"
#include "game/run/stickman.h"

namespace game {

namespace {

engine::Vec2 Planar(const engine::Vec3& v) {
    return {v.x, v.y};
}

void ShowEffect(engine::GameObject* effect) {
    if (!effect) return;
    effect->SetActive(true);
    // Moved out from under the bomb with its world pose kept, since destroying the bomb's object
    // would take a child effect with it.
    effect->transform()->SetParent(RunLinks::RunContainer(), true);
}

}  // namespace

void Bomb::Fields(engine::FieldVisitor& v) {
    v("duration", duration);
    v("par", par);
    v("speed_impact_bone", speed_impact_bone);
}

void Bomb::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    bool burning = armed();
    v("armed", burning);
}

void Bomb::Actions(engine::ActionVisitor& a) {
    a("BombAfter", [this] { BombAfter(); });
}

void Bomb::Validate(engine::AssetErrors& errors) const {
    if (duration <= 0) errors.AddField("duration", "must be above 0");
    if (!par) errors.AddField("par", "no explosion effect is set");
}

void Bomb::BombAfter() {
    // Tests both: the handle covers a burning fuse, and done_ a bomb that has already ended.
    if (done_ || ieBomb_) return;
    ieBomb_ = StartSequence(IEBomb());
}

engine::Sequence Bomb::IEBomb() {
    co_await engine::WaitSeconds(duration);
    bomb();
}

void Bomb::bomb() {
    if (done_) return;
    done_ = true;
    RunTally::HazardFired("timed_bomb");
    const engine::Vec3 at = transform()->position();
    Stickman* figure = Stickman::instance.get();
    engine::GameObject* effect = par.get();
    if (effect && figure &&
        glm::distance(Planar(figure->transform()->position()), Planar(at)) > kSilentDistance) {
        // Has to come before ShowEffect, because activating the effect is what would start its
        // sound. Without a figure the sound stays on.
        for (ASound* sound : effect->GetComponentsInChildren<ASound>(true)) sound->play_on_awake = false;
    }
    engine::Transform* parent = transform()->parent();
    // A bomb that merely sits in the level (its parent carries no body) goes off where it is;
    // one carried by a segment kicks it; one carried by anything else vanishes without effect.
    const bool carried = parent && parent->GetComponent<engine::Rigidbody2D>();
    if (!carried) {
        ShowEffect(effect);
    } else if (parent->CompareTag(kTagBone)) {
        ShowEffect(effect);
        if (figure) {
            // Points from the bomb to the segment's origin and is not normalised: a segment at (2,
            // 1) with the bomb at (2, 0) gives (0, 1).
            const engine::Vec3 d = parent->position() - at;
            figure->PushBone(parent, engine::Vec2(d.x, d.y), speed_impact_bone);
        }
    }
    engine::Destroy(game_object());
}

void Bomb::OnBecameInvisible() {
    if (done_) return;
    done_ = true;
    StopSequence(ieBomb_);
    engine::Destroy(game_object());
}

}  // namespace game
