#include "engine/audio/oscillator.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct WaveCase {
    const char* name;
    Waveform waveform;
    double duty;
    double want_rms;  // of the ideal shape
};

const WaveCase kCases[] = {
    {"sine", Waveform::Sine, 0.5, 1.0 / std::sqrt(2.0)},
    {"square", Waveform::Square, 0.5, 1.0},
    {"narrow_square", Waveform::Square, 0.25, std::sqrt(0.75)},
    {"saw", Waveform::Saw, 0.5, 1.0 / std::sqrt(3.0)},
    {"triangle", Waveform::Triangle, 0.5, 1.0 / std::sqrt(3.0)},
};

class OscillatorTest : public ::testing::TestWithParam<WaveCase> {};

// A wave with an offset would thump at every note's start and end, and a wrong level would
// upset the balance between the layers of a recipe.
TEST_P(OscillatorTest, WholePeriodsAverageZeroAtTheShapesLevel) {
    const auto& c = GetParam();
    Oscillator oscillator(c.waveform, c.duty);
    const double rate = 44100, hz = 441;  // exactly 100 samples a period
    double sum = 0, squares = 0;
    float peak = 0;
    const int samples = 100 * 50;
    for (int i = 0; i < samples; ++i) {
        const float x = oscillator.Next(hz, rate);
        sum += x;
        squares += double(x) * x;
        peak = std::max(peak, std::abs(x));
    }
    EXPECT_NEAR(sum / samples, 0.0, 0.01);
    EXPECT_NEAR(std::sqrt(squares / samples), c.want_rms, 0.03);
    EXPECT_LE(peak, 1.6f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OscillatorTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OscillatorSmoothingTest, SmoothsTheEdgesOfAHighSquare) {
    // A 5 kHz square sampled naively has jumps landing on whole samples; PolyBLEP replaces
    // them with a two-sample ramp, so consecutive samples differ less than the full 2.
    Oscillator oscillator(Waveform::Square);
    float largest_step = 0, previous = oscillator.Next(5000.3, 44100);
    for (int i = 0; i < 44100; ++i) {
        const float x = oscillator.Next(5000.3, 44100);
        largest_step = std::max(largest_step, std::abs(x - previous));
        previous = x;
    }
    EXPECT_LT(largest_step, 1.9f);
}

}  // namespace
}  // namespace engine
