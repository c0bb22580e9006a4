#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_ref.h"
#include "engine/core/component.h"

namespace engine {

/// Plays clips on its object: one main voice (Play, Stop, loop) and any number of one-shots
/// that overlap it and each other. The volume and mute apply to everything the source plays,
/// at once, one-shots already playing included. A muted source plays on unheard: its voices
/// still move on and its plays are still recorded. Plays need an AudioSystem in the engine and
/// an active, enabled source; disabling the source stops it.
///
/// Template fields: "clip" (asset path, "audio/bone1.json"), "volume" (0..1), "mute", "loop",
/// "play_on_awake" (start the clip whenever the source becomes active).
class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)

public:
    void Fields(FieldVisitor& v) override;
    /// The designer fields, then "is_playing" and "time".
    void Inspect(FieldVisitor& v) override;
    /// "Play" and "Stop" for wired events (a click when a level button is pressed).
    void Actions(ActionVisitor& v) override;
    /// A volume outside 0..1 is a template error.
    void Validate(AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void OnEnable() override;
    void OnDisable() override;

    /// The clip Play starts. Changing it does not restart or change what already plays.
    const AssetRef<AudioClip>& clip() const { return clip_; }
    void set_clip(AssetRef<AudioClip> clip) { clip_ = std::move(clip); }
    /// 0..1 (clamped); applies at once to every voice of the source.
    float volume() const { return volume_; }
    void set_volume(float volume);
    bool mute() const { return mute_; }
    void set_mute(bool mute) { mute_ = mute; }
    /// The main voice starts over at the clip's end (read while it plays; one-shots never loop).
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    bool play_on_awake() const { return play_on_awake_; }
    void set_play_on_awake(bool play) { play_on_awake_ = play; }

    /// Starts `clip` on the main voice from its beginning, cutting what the main voice played
    /// (one-shots play on).
    void Play();
    /// Stops the main voice and every one-shot of the source.
    void Stop();
    /// Plays `clip` once, over whatever the source plays; its gain is the source's volume times
    /// `volume_scale`.
    void PlayOneShot(const AssetRef<AudioClip>& clip, float volume_scale = 1.0f);

    /// The main voice is playing (one-shots do not count).
    bool is_playing() const;
    /// Seconds into the main voice's clip; 0 when it is not playing.
    float time() const;
    /// Voices of this source playing now: the main voice and the one-shots.
    int voice_count() const;

private:
    AssetRef<AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool play_on_awake_ = true;
    std::uint64_t main_voice_ = 0;
};

}  // namespace engine
