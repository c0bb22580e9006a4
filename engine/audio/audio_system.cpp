/*
 * Mixes the voices of all sources on each Render: elapsed real time becomes a number of frames
 * due, the device answers how many to mix, and the clamped result is submitted to it. StartVoice
 * adds to the voice list and the play log, while Mix frees voices that finished or lost their
 * source. Voice ids count up from 1 and are not reused, so an old id still held by a source
 * matches nothing.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// Any count other than 1 becomes stereo: 0 and 6 both give 2.
int ValidChannels(int channels) {
    return channels == 1 ? 1 : 2;
}

std::unique_ptr<AudioDevice> OpenDevice(const AudioOptions& options) {
    const int channels = ValidChannels(options.channels);
    if (options.headless) {
        Log::Debug("audio: headless run, sounds are mixed silently");
        return std::make_unique<SilentAudioDevice>(channels);
    }
    std::string error;
    auto device =
        SdlAudioDevice::Open({.sample_rate = options.sample_rate, .channels = channels}, error);
    if (!device) {
        Log::Info("sound: off (no audio device)");
        Log::Debug("audio: {}", error);
        return std::make_unique<SilentAudioDevice>(channels);
    }
    Log::Debug("audio: playing at {} Hz, {}", options.sample_rate,
              channels == 1 ? "mono" : "stereo");
    return device;
}

}  // namespace

AudioSystem::AudioSystem(const AudioOptions& options) : AudioSystem(options, OpenDevice(options)) {}

AudioSystem::AudioSystem(const AudioOptions& options, std::unique_ptr<AudioDevice> device)
    : device_(std::move(device)),
      sample_rate_(options.sample_rate > 0 ? options.sample_rate : AudioClip::kDefaultSampleRate),
      channels_(ValidChannels(options.channels)),
      max_play_records_(options.max_play_records),
      start_real_time_(Time::PreciseNow(TimeKind::Real)) {
    AudioClip::set_load_sample_rate(sample_rate_);
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() {
    Engine* engine = Engine::current();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Render() {
    const double elapsed = Time::PreciseNow(TimeKind::Real) - start_real_time_;
    // Computed from the start time rather than summed per frame, so rounding does not build up. At
    // 44100 Hz, 0.0167 s gives 736 frames and 0.0334 s gives 1473, so the second frame is due 737.
    const auto target = static_cast<std::int64_t>(std::llround(elapsed * sample_rate_));
    const int due = static_cast<int>(std::max<std::int64_t>(0, target - real_frames_));
    // Counts the frames that were due, not those the device asked for, so a device that mixes more
    // or fewer to fill its queue does not shift this clock.
    real_frames_ += due;
    Mix(device_->FramesToMix(due));
}

void AudioSystem::Mix(int frames) {
    frames = std::max(frames, 0);
    mix_.assign(static_cast<std::size_t>(frames) * channels_, 0.0f);
    for (Voice& v : voices_) {
        const AudioSource* source = v.source.get();
        if (!source) continue;
        // Only the volume is capped here: volume 0.8 with a scale of 2 gives a gain of 1.6, and
        // the clamp after the loop limits the sum.
        const float gain =
            source->mute() ? 0.0f : std::clamp(source->volume(), 0.0f, 1.0f) * v.volume_scale;
        v.voice.Mix(mix_, frames, channels_, sample_rate_, gain, !v.one_shot && source->loop());
    }
    // Without voices the buffer is still all zeros, so clamping is skipped, but the silence is
    // submitted all the same.
    if (!voices_.empty()) {
        for (float& s : mix_) s = std::min(std::max(s, -1.0f), 1.0f);
    }
    device_->Submit(mix_);
    // A voice whose source died stops with it.
    std::erase_if(voices_, [](const Voice& v) { return v.voice.finished() || !v.source; });
}

AudioSystem::VoiceId AudioSystem::StartVoice(AudioSource& source,
                                             std::shared_ptr<const AudioClip> clip,
                                             float volume_scale, bool one_shot) {
    if (!clip) return 0;
    // Logged before the check for an empty clip, so a play of a clip without frames is recorded
    // though it gets no voice.
    plays_.push_back({.clip = clip->name(),
                      .source = source.name(),
                      .volume = source.volume() * volume_scale,
                      .one_shot = one_shot,
                      .muted = source.mute(),
                      .real_time = Time::PreciseNow(TimeKind::Real)});
    while (plays_.size() > max_play_records_) plays_.pop_front();
    if (clip->frames() == 0) return 0;
    const VoiceId id = next_voice_id_++;
    voices_.push_back({.id = id,
                       .source = Ref<AudioSource>(&source),
                       .voice = AudioVoice(std::move(clip)),
                       .volume_scale = std::max(volume_scale, 0.0f),
                       .one_shot = one_shot});
    return id;
}

void AudioSystem::StopVoice(VoiceId id) {
    if (id == 0) return;
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioSystem::StopVoices(const AudioSource& source) {
    std::erase_if(voices_, [&source](const Voice& v) { return v.source.Is(&source); });
}

// The result points into voices_, where a later start, stop or mix can move or erase it, so use it
// at once and keep the id instead.
const AudioVoice* AudioSystem::FindVoice(VoiceId id) const {
    if (id == 0) return nullptr;
    for (const Voice& v : voices_) {
        if (v.id == id) return &v.voice;
    }
    return nullptr;
}

int AudioSystem::VoiceCount(const AudioSource& source) const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(),
                      [&source](const Voice& v) { return v.source.Is(&source); }));
}

int AudioSystem::PlayCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(),
                                          [clip](const PlayRecord& p) { return p.clip == clip; }));
}

}  // namespace engine
