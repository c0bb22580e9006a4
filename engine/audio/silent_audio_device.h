#pragma once

#include <cstdint>

#include "engine/audio/audio_device.h"

namespace engine {

/// A device that hears nothing and takes the mix at the pace of real time.
class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(int channels) : channels_(channels) {}

    bool silent() const override { return true; }
    int FramesToMix(int due) override { return due; }
    void Submit(std::span<const float> samples) override;

    /// Frames taken so far.
    std::int64_t frames_taken() const { return frames_taken_; }

private:
    int channels_;
    std::int64_t frames_taken_ = 0;
};

}  // namespace engine
