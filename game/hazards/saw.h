#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_ref.h"
#include "engine/core/core.h"

namespace engine {
class AudioSource;
}

namespace game {

class ASound;

/// A saw blade's sound: while a figure is within 10 units the saw's sound starts again
/// whenever it has stopped; a cut (a solid contact with a body segment) switches the clip to
/// `active` and, 3 s of real time after that cut, back to `idle`. Changing the clip does not
/// cut a sound that is playing: the cutting sound is heard from the next start, so `idle` is a
/// short, non-looping hum. The blade's danger is its collider (tagged "damage").
class Saw : public engine::Component {
    ENGINE_COMPONENT(Saw)

public:
    static constexpr float kHearingDistance = 10;
    static constexpr float kCutSeconds = 3;

    engine::AssetRef<engine::AudioClip> idle;
    engine::AssetRef<engine::AudioClip> active;

    void Fields(engine::FieldVisitor& v) override;
    /// Fields plus "cutting": the source holds the cutting clip.
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    engine::AudioSource* source() const { return source_.get(); }

private:
    engine::Ref<engine::AudioSource> source_;
    engine::Ref<ASound> _aSound;
};

}  // namespace game
