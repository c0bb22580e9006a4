/*
 * Drops the samples and counts frames, ignoring them without a positive channel count.
 */
#include "engine/audio/silent_audio_device.h"

namespace engine {

void SilentAudioDevice::Submit(std::span<const float> samples) {
    if (channels_ > 0) frames_taken_ += static_cast<std::int64_t>(samples.size()) / channels_;
}

}  // namespace engine
