#pragma once

#include <deque>
#include <vector>

#include "engine/core/core.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

/// The one shared effect player: a fixed set of audio sources handed out in turn, so that
/// effects overlap without making sources at run time.
class SoundControl : public engine::Component {
    ENGINE_COMPONENT(SoundControl)

public:
    static inline engine::Ref<SoundControl> instance;

    std::vector<engine::Ref<engine::AudioSource>> sound_sources;
    std::vector<engine::AssetRef<engine::AudioClip>> crashs;
    engine::AssetRef<engine::AudioClip> click, coin, bone1, bone2, bone3;
    std::vector<engine::AssetRef<engine::AudioClip>> ouchs;
    std::vector<engine::AssetRef<engine::AudioClip>> body_hits;
    engine::AssetRef<engine::AudioClip> rocket, slowmotion, completed;
    std::vector<engine::Ref<engine::AudioSource>> musics;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Awake() override;

    /// Plays `clip` once on the next source in turn, at `volume`; nothing when sound is off.
    void PlayShot(const engine::AssetRef<engine::AudioClip>& clip, float volume);
    void ChangeSoundVolume();
    void ChangeMusicVolume();

    const std::deque<engine::Ref<engine::AudioSource>>& queue_sources() const { return queue_sources_; }

private:
    std::deque<engine::Ref<engine::AudioSource>> queue_sources_;
};

}  // namespace game
