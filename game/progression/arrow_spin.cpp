/*
 * Turns each tagged wheel sector that enters the trigger into the current selection, a pass count,
 * a click and a flick of the drawn pointer.
 */
#include "game/progression/arrow_spin.h"

#include "engine/physics/collider_2d.h"
#include "engine/tween/tween.h"
#include "game/run/sound_control.h"

namespace game {

void ArrowSpin::Fields(engine::FieldVisitor& v) {
    v("pointer", pointer);
    v("flick_angle", flick_angle);
    v("flick_time", flick_time);
}

void ArrowSpin::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("selected", selected);
    v("passes", passes_);
}

void ArrowSpin::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || other->game_object()->tag() != kRewardTag) return;
    selected = other->game_object();
    ++passes_;
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 0.6f);
    if (engine::Transform* drawn = pointer.get()) {
        // A flick still running is stopped first, so quick passes restart it. The pointer jumps to
        // `flick_angle`, then turns back to 0.
        engine::KillTweens(drawn);
        drawn->set_local_euler_angles(engine::Vec3(0, 0, flick_angle));
        engine::DOLocalRotate(drawn, engine::Vec3(0), flick_time).SetUpdate(engine::TimeKind::Real);
    }
}

}  // namespace game
