#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/biquad.h"
#include "engine/core/asset_errors.h"

namespace engine {

/// What a layer makes before filtering: a periodic wave or noise.
enum class SourceType { Sine, Square, Saw, Triangle, Noise, Pink };

/// One sound of a recipe: a source shaped by an envelope, filters, distortion and a gain,
/// placed at `start` in the clip. Recipes list these under "layers"; music tracks use them as
/// instrument templates that each note or drum hit copies. The JSON fields are described at
/// the top of engine/audio/synth.h.
struct SynthLayer {
    /// One filter stage; stages run in the order given.
    struct Filter {
        FilterType type = FilterType::Lowpass;
        /// Hz at the layer's start.
        double cutoff = 1000;
        /// Hz reached after `sweep_time` (exponential sweep); none = no sweep.
        std::optional<double> cutoff_end;
        /// Seconds the cutoff sweep takes; none = the layer's length.
        std::optional<double> sweep_time;
        double q = 0.707;
    };

    /// Where a layer stands decides which fields it must or must not give.
    enum class Role {
        Clip,          ///< a layer of a clip: pitched sources give their own frequency
        NoteTemplate,  ///< a melodic instrument: each note sets pitch, start and length
        HitTemplate,   ///< a drum: each hit sets the start; the layer gives its own pitch
    };

    SourceType source = SourceType::Sine;
    /// Hz, one oscillator each (a chord when several); empty for noise.
    std::vector<double> freqs;
    /// Hz the single oscillator reaches after `sweep_time` (exponential sweep).
    std::optional<double> freq_end;
    /// Seconds the pitch sweep takes; none = the layer's length.
    std::optional<double> sweep_time;
    /// Cents added to every oscillator.
    double detune = 0;
    /// Square wave's high fraction of a period.
    double duty = 0.5;
    /// Seconds from the clip's start (or from the hit, for a drum).
    double start = 0;
    /// Seconds; none = until the clip ends (or one step, for a drum).
    std::optional<double> length;
    /// Envelope in seconds (`sustain` is a level 0..1); `decay_time`, when given, replaces
    /// decay and sustain with an exponential fall of that time constant.
    double attack = 0.001, decay = 0, sustain = 1, release = 0.005;
    std::optional<double> decay_time;
    std::vector<Filter> filters;
    /// tanh drive; 0 = clean.
    double distortion = 0;
    double gain = 1;
    /// -1 (left) .. 1 (right); kept for stereo mixes, unused while clips are mono.
    double pan = 0;

    /// Reads a layer at `path` ("layers[2]"); nullopt after reporting its errors.
    static std::optional<SynthLayer> Read(const nlohmann::json& json, const std::string& path,
                                          Role role, AssetErrors& errors);

    /// Envelope level (0..1) `t` seconds into a layer lasting `layer_length` seconds.
    double EnvelopeAt(double t, double layer_length) const;

    /// Adds the layer into `mix` (mono, `sample_rate` Hz). With `wrap` the part past the end
    /// continues at the mix's start (music loops); without it that part is dropped. `seed`
    /// drives the noise sources.
    void Render(std::vector<float>& mix, int sample_rate, std::uint64_t seed, bool wrap) const;
};

}  // namespace engine
