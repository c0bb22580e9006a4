/*
 * Derives frame count and duration from the stored samples, giving 0 when channels or sample_rate
 * is not positive.
 */
#include "engine/audio/pcm_buffer.h"

namespace engine {

int PcmBuffer::frames() const {
    return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
}

float PcmBuffer::duration() const {
    return sample_rate > 0 ? static_cast<float>(frames()) / static_cast<float>(sample_rate) : 0.0f;
}

}  // namespace engine
