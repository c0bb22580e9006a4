/*
 * Measures the filter from outside, by what it does to a signal, so the tests hold for any
 * coefficient formula with the same response. One group feeds steady sines through SteadyGain and
 * compares the gain with a band per case. The other retunes a running filter again and again and
 * checks that its output stays bounded.
 */
#include "engine/audio/biquad.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double kRate = 44100;

// Gain of the filter for a steady sine: output RMS over input RMS after it settles.
double SteadyGain(FilterType type, double cutoff, double q, double hz) {
    Biquad filter;
    filter.Set(type, cutoff, q, kRate);
    double in = 0, out = 0;
    for (int i = 0; i < int(kRate); ++i) {
        const float x = float(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
        const float y = filter.Process(x);
        // The first quarter second is left out of both sums, because the filter starts from rest
        // and its transient would distort the ratio.
        if (i < int(kRate) / 4) continue;
        in += double(x) * x;
        out += double(y) * y;
    }
    return std::sqrt(out / in);
}

struct ResponseCase {
    const char* name;
    FilterType type;
    double cutoff, q, hz, min_gain, max_gain;
};

// At the cutoff a second-order lowpass has a gain equal to its Q: 0.707 gives half the power, and
// a Q of 5 gives a peak of about 5. The bandpass is expected to have unit gain at its centre
// whatever the Q.
const ResponseCase kCases[] = {
    {"lowpass_passes_low", FilterType::Lowpass, 1000, 0.707, 100, 0.98, 1.01},
    {"lowpass_halves_power_at_cutoff", FilterType::Lowpass, 1000, 0.707, 1000, 0.69, 0.72},
    {"lowpass_stops_high", FilterType::Lowpass, 1000, 0.707, 10000, 0.0, 0.012},
    {"resonant_lowpass_peaks", FilterType::Lowpass, 1000, 5, 1000, 4.5, 5.5},
    {"highpass_passes_high", FilterType::Highpass, 1000, 0.707, 10000, 0.98, 1.01},
    {"highpass_stops_low", FilterType::Highpass, 1000, 0.707, 100, 0.0, 0.012},
    {"bandpass_passes_centre", FilterType::Bandpass, 1000, 2, 1000, 0.97, 1.01},
    {"bandpass_stops_below", FilterType::Bandpass, 1000, 2, 100, 0.0, 0.06},
    {"bandpass_stops_above", FilterType::Bandpass, 1000, 2, 10000, 0.0, 0.06},
};

class BiquadTest : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(BiquadTest, SteadySineGain) {
    const auto& c = GetParam();
    const double gain = SteadyGain(c.type, c.cutoff, c.q, c.hz);
    EXPECT_GE(gain, c.min_gain);
    EXPECT_LE(gain, c.max_gain);
}

INSTANTIATE_TEST_SUITE_P(Responses, BiquadTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BiquadSweepTest, StaysStableWhileTheCutoffSweeps) {
    Biquad filter;
    float peak = 0;
    for (int i = 0; i < int(kRate); ++i) {
        if (i % 16 == 0) {
            // The cutoff falls exponentially from 8000 Hz towards 40 Hz, passing about 566 Hz
            // halfway. The same filter object is retuned, so its history meets new coefficients
            // every 16 samples.
            filter.Set(FilterType::Bandpass, 8000 * std::pow(40.0 / 8000, i / kRate), 20, kRate);
        }
        // Integer arithmetic makes the input repeatable: the remainder 0 to 199 maps to -1.0 to
        // 0.99, so i = 1 gives 119 and then 0.19.
        const float x = (i * 7919 % 200) / 100.0f - 1.0f;  // harsh, full-scale, broadband
        peak = std::max(peak, std::abs(filter.Process(x)));
    }
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_LT(peak, 4.0f);
}

}  // namespace
}  // namespace engine
