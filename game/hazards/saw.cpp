/*
 * Keeps a sound going near the figure and swaps the clip on a cut. Update asks for the sound
 * whenever the source is silent, while OnCollisionEnter2D and its delayed call only change which
 * clip that source holds. The two paths share nothing but the source fetched in Awake.
 */
#include "game/hazards/saw.h"

#include "engine/audio/audio_source.h"
#include "engine/core/asset_errors.h"
#include "engine/physics/collision_2d.h"
#include "engine/tween/tween.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/run/a_sound.h"
#include "game/run/stickman.h"

namespace game {

void Saw::Fields(engine::FieldVisitor& v) {
    v("idle", idle);
    v("active", active);
}

void Saw::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    // Without the test of active, a source with no clip could equal an unset active and read as
    // cutting.
    bool cutting = source_ && active && source_->clip() == active;
    v("cutting", cutting);
}

void Saw::Validate(engine::AssetErrors& errors) const {
    if (!idle) errors.AddField("idle", "no clip set");
    if (!active) errors.AddField("active", "no clip set");
    if (!GetComponent<engine::AudioSource>()) errors.Add("needs an AudioSource on its object");
    if (!GetComponent<ASound>()) errors.Add("needs an ASound on its object");
}

void Saw::Awake() {
    source_ = GetComponent<engine::AudioSource>();
    _aSound = GetComponent<ASound>();
    if (source_ && idle) source_->set_clip(idle);
}

void Saw::Update() {
    Stickman* figure = Stickman::instance.get();
    engine::AudioSource* source = source_.get();
    if (!figure || !source || !_aSound) return;
    const engine::Vec3 a = figure->transform()->position();
    const engine::Vec3 b = transform()->position();
    // Only x and y count, and the limit is strict: a figure 6 across and 8 up is exactly 10 away
    // and starts nothing.
    if (glm::length(engine::Vec2(a.x - b.x, a.y - b.y)) < kHearingDistance &&
        !source->is_playing()) {
        _aSound->Play();
    }
}

void Saw::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.game_object || !collision.game_object->CompareTag(kTagBone)) return;
    RunTally::HazardFired("saw");
    if (!source_) return;
    source_->set_clip(active);
    // Each cut schedules its own return: the first one's fires 3 s after it, even when later
    // cuts came in between.
    engine::Ref<engine::AudioSource> source = source_;
    engine::AssetRef<engine::AudioClip> back = idle;
    // Cuts at 0 s and 2 s set idle at 3 s and 5 s, so the second cut's clip stays for only 1 s.
    engine::DelayedCall(
        kCutSeconds,
        [source, back] {
            if (source) source->set_clip(back);
        },
        engine::TimeKind::Real, this);
}

}  // namespace game
