#pragma once

#include <span>

namespace engine {

/// Where the mix goes: the SDL audio device, or a silent one in headless runs, in tests and
/// when no device can be opened. Called from the main thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// True when nothing is heard (the mix is still made, so plays and voices behave the same).
    virtual bool silent() const = 0;
    /// How many frames to mix now, given that `due` frames of real time passed since the last
    /// mix. A device that plays keeps its queue filled; a silent one takes what is due.
    virtual int FramesToMix(int due) = 0;
    /// Takes mixed frames: interleaved floats in -1..1, at the rate and channel count the
    /// device was made for.
    virtual void Submit(std::span<const float> samples) = 0;
};

}  // namespace engine
