#pragma once

#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "engine/audio/audio_device.h"

namespace engine {

/// The sound card through SDL: float samples queued from the main thread each frame
/// (SDL_QueueAudio), so the mix needs no audio callback and no locks.
class SdlAudioDevice final : public AudioDevice {
public:
    /// How the device is opened.
    struct Options {
        /// Hz; SDL converts when the hardware runs at another rate.
        int sample_rate = 44100;
        /// 1 or 2.
        int channels = 2;
        /// Seconds of sound kept queued: never less than `min_queued`, never more than
        /// `max_queued`; refills go up to `target_queued`.
        float min_queued = 0.05f;
        float target_queued = 0.075f;
        float max_queued = 0.1f;
    };

    /// Opens the default output device. Null, with the reason in `error`, when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(const Options& options, std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool silent() const override { return false; }
    int FramesToMix(int due) override;
    void Submit(std::span<const float> samples) override;

    /// Frames queued and not yet played.
    int QueuedFrames() const;
    /// The frames to mix when `due` frames of real time passed and `queued` are still queued:
    /// what is due, topped up to `target_queued` when the queue would fall below `min_queued`
    /// (at the start, after a stall), cut so that it never holds more than `max_queued`.
    static int FramesToQueue(int due, int queued, const Options& options);

private:
    SdlAudioDevice(SDL_AudioDeviceID id, const Options& options) : id_(id), options_(options) {}

    SDL_AudioDeviceID id_;
    Options options_;
};

}  // namespace engine
