#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"

namespace engine {

/// One clip playing: where it is and how it is mixed. The AudioSystem owns its voices; a
/// source refers to its own by id.
class AudioVoice {
public:
    /// `clip` must hold samples; the voice keeps it alive while it plays.
    explicit AudioVoice(std::shared_ptr<const AudioClip> clip);

    const AudioClip& clip() const { return *clip_; }
    /// Seconds into the clip.
    double time() const;
    /// Position in clip frames (fractional when the clip's rate differs from the mix's).
    double position() const { return position_; }
    /// True once a non-looping voice has reached the end of its clip.
    bool finished() const { return finished_; }

    /// Adds `frames` frames of the clip, times `gain`, to `out` (interleaved, `channels` of
    /// 1 or 2, at `sample_rate` Hz) and moves on by as many frames. A mono clip feeds every
    /// channel; a stereo clip into mono is averaged. With `loop` the clip starts over at its
    /// end; otherwise the voice finishes there. A gain of 0 only moves the voice on.
    void Mix(std::span<float> out, int frames, int channels, int sample_rate, float gain,
             bool loop);

private:
    /// Mix for a clip at the mixing rate from a whole-frame position.
    void MixSameRate(std::span<float> out, int frames, int channels, float gain, bool loop);
    float Sample(std::int64_t frame, int channel, bool loop) const;
    /// Moves the position on by `step` frames; false when the clip ended.
    bool Advance(double step, bool loop);

    std::shared_ptr<const AudioClip> clip_;
    double position_ = 0;
    bool finished_ = false;
};

}  // namespace engine
