/*
 * Checks the loudness envelope of a synth layer at single moments, without producing sound. Two
 * helpers fill in a layer with either a linear attack, decay, sustain and release or an
 * exponential fall, and the table pairs it with a time, a note length and the level expected.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/synth_layer.h"

namespace engine {
namespace {

struct EnvelopeCase {
    const char* name;
    SynthLayer layer;
    double t, length, want;
};

SynthLayer Adsr(double attack, double decay, double sustain, double release) {
    SynthLayer layer;
    layer.attack = attack;
    layer.decay = decay;
    layer.sustain = sustain;
    layer.release = release;
    return layer;
}

SynthLayer Exponential(double attack, double decay_time, double release) {
    SynthLayer layer;
    layer.attack = attack;
    layer.decay_time = decay_time;
    layer.release = release;
    return layer;
}

const EnvelopeCase kCases[] = {
    {"before_start", Adsr(0.1, 0, 1, 0), -0.01, 1, 0},
    {"halfway_up_the_attack", Adsr(0.1, 0, 1, 0), 0.05, 1, 0.5},
    {"halfway_down_the_decay", Adsr(0.1, 0.2, 0.5, 0), 0.2, 1, 0.75},
    {"sustain_holds", Adsr(0.1, 0.2, 0.5, 0), 0.6, 1, 0.5},
    {"halfway_through_the_release", Adsr(0, 0, 0.8, 0.2), 0.9, 1, 0.4},
    {"at_the_end", Adsr(0, 0, 1, 0.2), 1.0, 1, 0},
    {"one_time_constant", Exponential(0, 0.2, 0), 0.2, 1, std::exp(-1.0)},
    {"exponential_starts_after_attack", Exponential(0.1, 0.2, 0), 0.5, 1, std::exp(-2.0)},
    {"exponential_with_release", Exponential(0, 0.5, 0.2), 0.9, 1, std::exp(-1.8) * 0.5},
};

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTest, LevelAtTime) {
    const auto& c = GetParam();
    EXPECT_NEAR(c.layer.EnvelopeAt(c.t, c.length), c.want, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EnvelopeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
