/*
 * Shakes the main camera by adding a fading offset to its position late in each frame. Enabling
 * the object starts the shake, LateUpdate plays it on unscaled time, so slow motion doesn't
 * stretch it, and the end or a disable takes the offset off again.
 */
#include "game/hazards/camera_shake.h"

#include <cmath>

#include "engine/core/asset_errors.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game/data/comfort_settings.h"

namespace game {

void CameraShake::Fields(engine::FieldVisitor& v) {
    v("amplitude", amplitude);
    v("duration", duration);
    v("frequency", frequency);
}

void CameraShake::Validate(engine::AssetErrors& errors) const {
    if (amplitude < 0) errors.AddField("amplitude", "must not be negative");
    if (duration <= 0) errors.AddField("duration", "must be above 0");
}

void CameraShake::OnEnable() {
    engine::Camera* camera = engine::Camera::main();
    camera_ = camera ? camera->transform() : nullptr;
    started_ = engine::Time::unscaled_time();
    // The comfort switch for camera motion turns every shake off.
    shaking_ = camera_ && ComfortSettings::camera_motion();
}

void CameraShake::OnDisable() {
    Apply(engine::Vec3(0));
    shaking_ = false;
}

void CameraShake::LateUpdate() {
    if (!shaking_) return;
    const float t = engine::Time::unscaled_time() - started_;
    // Tested before the division below, so fade stays above 0. Halfway through, the default
    // amplitude of 0.6 is down to 0.3 on each axis.
    if (t >= duration) {
        Apply(engine::Vec3(0));
        shaking_ = false;
        return;
    }
    // Two detuned waves, fading out: a jolt rather than a wobble, the same every run.
    const float fade = 1 - t / duration;
    const float phase = t * frequency * 6.2831853f;
    Apply(engine::Vec3(std::sin(phase), std::sin(phase * 1.37f + 1.1f), 0) * (amplitude * fade));
}

void CameraShake::Apply(engine::Vec3 offset) {
    engine::Transform* camera = camera_.get();
    if (!camera) return;
    // Swaps the old offset for the new one, so offsets don't pile up and movement added by other
    // code in between survives.
    camera->set_position(camera->position() - applied_ + offset);
    applied_ = offset;
}

}  // namespace game
