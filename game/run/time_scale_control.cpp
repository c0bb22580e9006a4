#include "game/run/time_scale_control.h"

#include "engine/tween/tween.h"
#include "game/hazards/stick_vehicle.h"
#include "game/run/sound_control.h"

namespace game {

void TimeScaleControl::Inspect(engine::FieldVisitor& v) {
    v("can_control", can_control);
    v("sound_at_time", sound_at_time_);
    // What the game runs at now and what it comes back to after a pause (read-only copies).
    float scale = engine::Time::time_scale();
    float unpaused = engine::Time::unpaused_time_scale();
    bool paused = engine::Time::paused();
    v("time_scale", scale);
    v("unpaused_time_scale", unpaused);
    v("paused", paused);
}

void TimeScaleControl::Awake() {
    instance = this;
}

void TimeScaleControl::OnDestroy() {
    tween_.Kill();
    engine::Time::set_time_scale(1);
}

void TimeScaleControl::Set(float value, bool immediate) {
    if (!can_control) return;
    if (StickVehicle* pairing = StickVehicle::instance.get(); pairing && pairing->is_home_intro)
        return;
    const float now = engine::Time::time();
    if (value < 1 && now - sound_at_time_ > 1) {
        sound_at_time_ = now;
        if (SoundControl* sound = SoundControl::instance.get())
            sound->PlayShot(sound->slowmotion, 1);
    }
    if (immediate) {
        tween_.Kill();
        engine::Time::set_time_scale(value);
        return;
    }
    // An earlier tween that is still running is left to run: the two ease toward their own
    // targets and the later one finishes last. The ease works on the scale set, not the one in
    // effect: a pause holds 0 over it and resuming brings back where the ease has got to.
    tween_ = engine::TweenTo<float>(
                 this, [] { return engine::Time::unpaused_time_scale(); },
                 [](const float& scale) { engine::Time::set_time_scale(scale); }, value, 0.3f)
                 .SetUpdate(engine::TimeKind::Real);
}

}  // namespace game
