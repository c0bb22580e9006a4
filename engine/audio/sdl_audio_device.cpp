#include "engine/audio/sdl_audio_device.h"

#include <algorithm>
#include <cmath>

#ifdef RIDEDUZU_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace engine {

namespace {

#ifdef RIDEDUZU_HAVE_ALSA
// ALSA prints a dozen lines to stderr when a machine has no sound card; the game says it in
// one line of its own instead. SDL loads the same libasound, so this handler covers its calls.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void SilenceAudioLibraries() {
#ifdef RIDEDUZU_HAVE_ALSA
    snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const Options& options, std::string& error) {
    SilenceAudioLibraries();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = options.sample_rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(options.channels);
    want.samples = 512;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the mix keeps its
    // own rate and layout.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, options));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::QueuedFrames() const {
    const auto bytes_per_frame = static_cast<Uint32>(sizeof(float)) * options_.channels;
    return static_cast<int>(SDL_GetQueuedAudioSize(id_) / bytes_per_frame);
}

int SdlAudioDevice::FramesToMix(int due) {
    return FramesToQueue(due, QueuedFrames(), options_);
}

int SdlAudioDevice::FramesToQueue(int due, int queued, const Options& options) {
    auto frames_of = [&options](float seconds) {
        return static_cast<int>(std::lround(seconds * options.sample_rate));
    };
    // The sound card drains at its own clock, which drifts from ours: a queue about to run dry
    // is refilled, one running over is held back, so the delay stays near the target.
    if (queued + due < frames_of(options.min_queued)) {
        return frames_of(options.target_queued) - queued;
    }
    return std::clamp(due, 0, std::max(0, frames_of(options.max_queued) - queued));
}

void SdlAudioDevice::Submit(std::span<const float> samples) {
    if (samples.empty()) return;
    SDL_QueueAudio(id_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

}  // namespace engine
