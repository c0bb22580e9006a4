/*
 * Pins down how note names become MIDI numbers and how those become frequencies. Names that can't
 * be parsed or fall out of range must give an empty optional.
 */
#include "engine/audio/pitch.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct NameCase {
    const char* name;
    std::optional<int> midi;
};

// A name's number is 12 * (octave + 1) plus the letter's offset, then the accidentals, which may
// cross an octave: Cb4 is 60 - 1 = 59.
const NameCase kNames[] = {
    {"C4", 60},
    {"A4", 69},
    {"a4", 69},
    {"F#3", 54},
    {"Bb2", 46},
    {"Cb4", 59},
    {"E#4", 65},
    {"G##5", 81},
    {"C-1", 0},
    {"G9", 127},
    {"C10", 132},
    {"", std::nullopt},
    {"H4", std::nullopt},
    {"C", std::nullopt},
    {"C#", std::nullopt},
    {"4C", std::nullopt},
    {"C4x", std::nullopt},
    {"C 4", std::nullopt},
    // Octaves past the range: "C391477874" once overflowed the note number.
    {"G10", 139},
    {"C11", std::nullopt},
    {"C-2", std::nullopt},
    {"C391477874", std::nullopt},
    {"C-2147483648", std::nullopt},
};

class PitchNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PitchNameTest, ParsesToMidi) {
    EXPECT_EQ(Pitch::ParseName(GetParam().name), GetParam().midi) << GetParam().name;
}

// Cases keep their default numbering, since names such as "F#3" or "" aren't valid test names; the
// assertion prints the name instead.
INSTANTIATE_TEST_SUITE_P(Names, PitchNameTest, ::testing::ValuesIn(kNames));

TEST(PitchTest, EqualTemperamentAroundA440) {
    EXPECT_DOUBLE_EQ(Pitch::MidiToFrequency(69), 440.0);
    EXPECT_DOUBLE_EQ(Pitch::MidiToFrequency(81), 880.0);
    EXPECT_NEAR(Pitch::MidiToFrequency(60), 261.626, 0.001);
    EXPECT_NEAR(Pitch::MidiToFrequency(69.5), 452.893, 0.001);  // a quarter tone up
}

}  // namespace
}  // namespace engine
