/*
 * Forwards a source's plays and stops to the current AudioSystem, which owns the voices; the
 * source keeps only the id of its main voice, 0 for none. The id of a finished voice no longer
 * finds anything, so playing state is asked of the mixer each time instead of being cached here.
 * Without an AudioSystem, plays do nothing and the queries report silence.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/asset_errors.h"
#include "engine/core/assets.h"
#include "engine/core/event.h"
#include "engine/core/field_visitor.h"

namespace engine {

void AudioSource::Fields(FieldVisitor& v) {
    v("clip", clip_);
    v("volume", volume_);
    v("mute", mute_);
    v("loop", loop_);
    v("play_on_awake", play_on_awake_);
}

void AudioSource::Validate(AssetErrors& errors) const {
    if (volume_ < 0 || volume_ > 1) errors.AddField("volume", "must be between 0 and 1");
}

void AudioSource::Actions(ActionVisitor& v) {
    v("Play", [this] { Play(); });
    v("Stop", [this] { Stop(); });
}

void AudioSource::Inspect(FieldVisitor& v) {
    Fields(v);
    // Locals, so whatever a visitor writes to them does not reach the voice.
    bool playing = is_playing();
    float seconds = time();
    v("is_playing", playing);
    v("time", seconds);
}

void AudioSource::OnEnable() {
    if (play_on_awake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::current();
    if (!audio) return;
    // The old voice is cut before the clip and activity checks, so Play without a clip or on an
    // inactive source still silences the main voice.
    audio->StopVoice(main_voice_);
    main_voice_ = 0;
    if (!clip_ || !is_active_and_enabled()) return;
    main_voice_ = audio->StartVoice(*this, clip_.shared(), 1.0f, false);
}

void AudioSource::Stop() {
    main_voice_ = 0;
    // One-shots have no id stored here, so the mixer finds them by their source.
    if (AudioSystem* audio = AudioSystem::current()) audio->StopVoices(*this);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volume_scale) {
    AudioSystem* audio = AudioSystem::current();
    if (!audio || !clip || !is_active_and_enabled()) return;
    audio->StartVoice(*this, clip.shared(), volume_scale, true);
}

bool AudioSource::is_playing() const {
    const AudioSystem* audio = AudioSystem::current();
    return audio && audio->FindVoice(main_voice_) != nullptr;
}

float AudioSource::time() const {
    const AudioSystem* audio = AudioSystem::current();
    const AudioVoice* voice = audio ? audio->FindVoice(main_voice_) : nullptr;
    return voice ? static_cast<float>(voice->time()) : 0.0f;
}

int AudioSource::voice_count() const {
    const AudioSystem* audio = AudioSystem::current();
    return audio ? audio->VoiceCount(*this) : 0;
}

}  // namespace engine
