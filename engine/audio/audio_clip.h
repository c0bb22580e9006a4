#pragma once

#include <memory>
#include <string>

#include "engine/audio/pcm_buffer.h"
#include "engine/core/asset_errors.h"

namespace engine {

/// A sound ready to play: decoded or synthesised samples with a name. Written in templates as
/// its asset path ("audio/bone1.json"); the recipe is synthesised once, when the clip is first
/// loaded, and the clip is shared by every source that refers to it.
class AudioClip {
public:
    /// The rate clips are made at unless the mixer asks for another (Hz).
    static constexpr int kDefaultSampleRate = 44100;

    /// A clip of `pcm`, called `name` in play records (tests and code-made clips).
    AudioClip(std::string name, PcmBuffer pcm);

    /// Loads "audio/NAME.json" (or the NAME.wav that replaces it) at `load_sample_rate()`.
    /// Null, with errors naming the file, when there is no clip to give.
    static std::shared_ptr<const AudioClip> Load(const std::string& path, AssetErrors& errors);

    /// The rate that Load makes clips at (Hz). The AudioSystem sets it to its mixing rate when
    /// it is made, so that clips loaded afterwards need no resampling.
    static int load_sample_rate();
    static void set_load_sample_rate(int sample_rate);

    /// The file name without folder or extension ("bone1"), or the name given.
    const std::string& name() const { return name_; }
    const PcmBuffer& pcm() const { return pcm_; }
    /// Length in seconds.
    float length() const { return pcm_.duration(); }
    /// Length in frames (samples per channel).
    int frames() const { return pcm_.frames(); }
    int sample_rate() const { return pcm_.sample_rate; }
    int channels() const { return pcm_.channels; }

private:
    std::string name_;
    PcmBuffer pcm_;
};

/// Registers the AudioClip loader with Assets (RegisterAudioComponents calls it).
void RegisterAudioClipLoader();

}  // namespace engine
