/*
 * Gives the audio tests a way to turn recipe text into samples and to measure level, pitch and
 * tone content in them. The measuring functions read the vector as a single channel and keep no
 * state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/pcm_buffer.h"
#include "engine/audio/synth.h"
#include "engine/core/asset_errors.h"

// Measurements on synthesised samples shared by the audio tests. Ranges are frames
// [first, last) and are clamped to the buffer.
namespace engine::test {

constexpr int kRate = 44100;

// Malformed JSON text throws from the parser; only problems found during synthesis end up in
// errors.
inline engine::PcmBuffer SynthesizeText(const std::string& recipe, AssetErrors& errors,
                                        int rate = kRate) {
    return engine::Synthesize(nlohmann::json::parse(recipe), rate, errors);
}

inline double Rms(const std::vector<float>& s, std::size_t first = 0,
                  std::size_t last = static_cast<std::size_t>(-1)) {
    // The default end is the largest size_t, which this clamp turns into the whole buffer.
    last = std::min(last, s.size());
    // Keeps an empty range from dividing by zero.
    if (first >= last) return 0;
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(last - first));
}

inline float Peak(const std::vector<float>& s, std::size_t first = 0,
                  std::size_t last = static_cast<std::size_t>(-1)) {
    last = std::min(last, s.size());
    float peak = 0;
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

inline int ZeroCrossings(const std::vector<float>& s, std::size_t first = 0,
                         std::size_t last = static_cast<std::size_t>(-1)) {
    last = std::min(last, s.size());
    int count = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // Zero counts as positive, so touching it from above is no crossing. A sine crosses twice
        // per period, so 440 Hz gives about 440 crossings in half a second.
        if ((s[i - 1] < 0) != (s[i] < 0)) ++count;
    }
    return count;
}

/// Amplitude of the `hz` component (Goertzel); a full-scale sine measures 1.
inline double ToneAmplitude(const std::vector<float>& s, double hz, int rate, std::size_t first,
                            std::size_t last) {
    last = std::min(last, s.size());
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double s1 = 0, s2 = 0;
    for (std::size_t i = first; i < last; ++i) {
        // A resonator tuned to hz: only the last two states are needed to recover the magnitude of
        // that component.
        const double s0 = s[i] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    // A sine of amplitude A builds up a magnitude of about A * N / 2 over N samples, hence the
    // factor 2 / N. Rounding can push the power just below zero, which the clamp keeps out of the
    // root. The range must not be empty.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(last - first);
}

/// Frequency from the spacing of the last `cycles` upward zero crossings before `last`,
/// interpolated between samples.
inline double FrequencyBefore(const std::vector<float>& s, int rate, std::size_t last, int cycles) {
    std::vector<double> ups;
    for (std::size_t i = std::min(last, s.size()) - 1; i > 0 && int(ups.size()) <= cycles; --i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            // Places the crossing on the line between the two samples: -0.2 at index 10 and 0.6 at
            // 11 give 10.25.
            ups.push_back(double(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
        }
    }
    // It takes one more crossing than cycles to enclose them; with too few the result is 0.
    if (int(ups.size()) <= cycles) return 0;
    // The scan runs backwards, so front is the latest crossing. Ten cycles over 1000 samples at
    // 44100 Hz give 441 Hz.
    return cycles * rate / (ups.front() - ups.back());
}

}  // namespace engine::test
