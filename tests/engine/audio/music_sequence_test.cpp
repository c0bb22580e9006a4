#include "engine/audio/music_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/audio/signal_measure.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST(MusicSequenceTest, LastsWholeBarsAtTheTempo) {
    AssetErrors errors;
    // 3/4 at 90 bpm: a beat is 2/3 s, two bars are 4 s.
    const PcmBuffer buffer = SynthesizeText(R"({"sequence": {"tempo": 90, "beats_per_bar": 3,
        "bars": 2, "tracks": [{"instrument": {"source": "sine", "freq": 440, "length": 0.05},
        "pattern": "x..."}]}})",
                                            errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    EXPECT_EQ(buffer.samples.size(), std::size_t(4 * kRate));
}

TEST(MusicSequenceTest, PatternHitsEveryStepMarkedAndScalesByVelocity) {
    AssetErrors errors;
    // 120 bpm, two steps a beat: a step is 0.25 s. "x" is full, "3" a third, "." silent.
    const PcmBuffer buffer = SynthesizeText(R"({"sequence": {"tempo": 120, "bars": 1,
        "tracks": [{"instrument": {"source": "sine", "freq": 1000, "length": 0.1},
                    "steps_per_beat": 2, "pattern": "x.3. | x..."}]}})",
                                            errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    const auto& s = buffer.samples;
    const std::size_t step = kRate / 4;
    ASSERT_EQ(s.size(), 8 * step);
    std::vector<double> levels;
    for (std::size_t i = 0; i < 8; ++i) levels.push_back(Peak(s, i * step, (i + 1) * step));
    // The four-step pattern repeats to fill the bar.
    const std::vector<double> want = {1, 0, 1.0 / 3, 0, 1, 0, 0, 0};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(levels[i] / levels[0], want[i], 0.01) << "step " << i;
    }
}

TEST(MusicSequenceTest, NotesSetPitchAndLoopBeatsRepeatThem) {
    AssetErrors errors;
    // A one-beat loop, A4 then E5 (MIDI 76), repeated over a 4/4 bar at 60 bpm; in half a
    // second a tone crosses zero as often as its frequency.
    const PcmBuffer buffer = SynthesizeText(R"({"sequence": {"tempo": 60, "bars": 1,
        "instruments": {"lead": {"source": "sine"}},
        "tracks": [{"instrument": "lead", "loop_beats": 1,
                    "notes": [["A4", 0, 0.5], [76, 0.5, 0.5]]}]}})",
                                            errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    const auto& s = buffer.samples;
    ASSERT_EQ(s.size(), std::size_t(4 * kRate));
    for (int beat = 0; beat < 4; ++beat) {
        const std::size_t at = std::size_t(beat) * kRate;
        EXPECT_NEAR(ZeroCrossings(s, at, at + kRate / 2), 440, 3) << "beat " << beat;
        EXPECT_NEAR(ZeroCrossings(s, at + kRate / 2, at + kRate), 659.26, 3) << "beat " << beat;
    }
}

TEST(MusicSequenceTest, SoundPastTheEndContinuesAtTheStart) {
    AssetErrors errors;
    // A two-beat chord starting on the last beat: its second half opens the loop, so the loop
    // point is seamless.
    const PcmBuffer buffer = SynthesizeText(R"({"sequence": {"tempo": 60, "bars": 1,
        "tracks": [{"instrument": {"source": "sine", "attack": 0, "release": 0},
                    "notes": [[["C4", "G4"], 3, 2]]}]}})",
                                            errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    const auto& s = buffer.samples;
    ASSERT_EQ(s.size(), std::size_t(4 * kRate));
    EXPECT_GT(Rms(s, 0, kRate - 10), 0.3);
    EXPECT_EQ(Peak(s, kRate + 1, 3 * kRate), 0.0f);
    EXPECT_GT(Rms(s, 3 * kRate, 4 * kRate), 0.3);
    // The oscillators run on across the seam: the last and first samples are neighbours.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.08f);
}

TEST(MusicSequenceTest, ReportsTrackProblemsWithTheirPath) {
    AssetErrors errors;
    const auto sequence = MusicSequence::Read(nlohmann::json::parse(R"({"tempo": 120, "bars": 1,
        "tracks": [{"instrument": {"source": "saw"}, "notes": [["C4", 0, 1]]},
                   {"instrument": {"source": "noise"}, "pattern": "x.?."},
                   {"instrument": {"source": "noise"}},
                   {"instrument": {"source": "saw"}, "notes": [["C4", 0]]}]})"),
                                              "sequence", errors);
    EXPECT_FALSE(sequence);
    EXPECT_THAT(errors.messages(),
                Contains(HasSubstr("sequence.tracks[1].pattern: unexpected '?'")));
    EXPECT_THAT(errors.messages(),
                Contains(HasSubstr("sequence.tracks[2]: give either notes or a pattern")));
    EXPECT_THAT(errors.messages(),
                Contains(HasSubstr("sequence.tracks[3].notes[0]: expected [pitch, beat, length]")));
    EXPECT_EQ(errors.messages().size(), 3u);
}

}  // namespace
}  // namespace engine::test
