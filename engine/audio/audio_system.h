#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/engine_system.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource;

/// How the mixer is made.
struct AudioOptions {
    /// Mix into the silent device (--headless runs, tests) instead of opening the sound card.
    bool headless = false;
    /// Mixing rate in Hz; clips are loaded at it.
    int sample_rate = AudioClip::kDefaultSampleRate;
    /// Output channels, 1 or 2.
    int channels = 2;
    /// Plays kept in the play log; older ones are dropped.
    std::size_t max_play_records = 10000;
};

/// One play, as tests and scripts read it.
struct PlayRecord {
    /// The clip's name ("bone1").
    std::string clip;
    /// The name of the source's object.
    std::string source;
    /// The source's volume times the play's volume scale, when it started.
    float volume = 1;
    /// PlayOneShot rather than Play.
    bool one_shot = false;
    /// The source was muted when it started (it plays on, unheard).
    bool muted = false;
    /// Real time of the play (Time::unscaled_time), seconds.
    double real_time = 0;
};

/// The mixer: every voice of every AudioSource, mixed once a frame into the audio device.
/// Voices move on by real time (the game's time scale does not slow sound); a source's volume
/// and mute are read at every mix, so changing them affects what already plays. The mix is
/// clamped to -1..1; finished voices are freed. Every play is recorded.
///
/// Made by the app (or a test) and added to the engine; sources find it through `current()`.
class AudioSystem final : public EngineSystem {
public:
    using VoiceId = std::uint64_t;

    /// Opens the SDL audio device, or the silent one when `headless` or when no device can be
    /// opened (said in one log line; never fails).
    explicit AudioSystem(const AudioOptions& options);
    /// A mixer on a given device.
    AudioSystem(const AudioOptions& options, std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The current engine's mixer, or null when it has none.
    static AudioSystem* current();

    /// Mixes the real time that passed since the last frame and hands it to the device.
    void Render() override;

    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    AudioDevice& device() const { return *device_; }
    bool silent() const { return device_->silent(); }

    /// Mixes `frames` frames now: every voice moves on by as many. Render calls it; tests may
    /// call it to look at a mix.
    void Mix(int frames);
    /// The samples of the last Mix, interleaved, after clamping. Valid until the next Mix.
    std::span<const float> last_mix() const { return mix_; }

    // Voices; AudioSource uses these.
    /// Starts `clip` for `source` and records the play. Returns 0 (no voice) for a clip without
    /// samples. The source's volume times `volume_scale` is its gain.
    VoiceId StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                       float volume_scale, bool one_shot);
    void StopVoice(VoiceId id);
    /// Stops every voice of `source`.
    void StopVoices(const AudioSource& source);
    /// A voice still playing, or null.
    const AudioVoice* FindVoice(VoiceId id) const;
    /// Voices playing now, of everyone or of one source.
    int voice_count() const { return static_cast<int>(voices_.size()); }
    int VoiceCount(const AudioSource& source) const;

    // The play log.
    /// The most recent plays, oldest first (at most `max_play_records`).
    const std::deque<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    /// How many recorded plays used the clip called `clip`.
    int PlayCount(std::string_view clip) const;

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        AudioVoice voice;
        float volume_scale = 1;
        bool one_shot = false;
    };

    std::unique_ptr<AudioDevice> device_;
    int sample_rate_;
    int channels_;
    std::size_t max_play_records_;
    std::vector<Voice> voices_;
    VoiceId next_voice_id_ = 1;
    std::vector<float> mix_;
    std::deque<PlayRecord> plays_;
    // Real time at which mixing began, and the frames of real time accounted for since.
    double start_real_time_ = 0;
    std::int64_t real_frames_ = 0;
};

}  // namespace engine
