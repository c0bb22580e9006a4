#pragma once

#include <vector>

namespace engine {

/// A block of decoded or synthesised sound, ready for the mixer. Owns its samples.
struct PcmBuffer {
    /// Frames per second (Hz).
    int sample_rate = 0;
    /// 1 (mono) or 2 (stereo, interleaved left/right).
    int channels = 1;
    /// Samples in -1..1, interleaved when stereo; size = frames × channels.
    std::vector<float> samples;

    /// Number of frames (samples per channel).
    int frames() const;
    /// Length in seconds; 0 for an empty buffer.
    float duration() const;
};

}  // namespace engine
