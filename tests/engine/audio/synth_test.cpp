/*
 * Feeds JSON recipes to the synthesizer and checks what comes back, either the error messages or
 * the samples. Each test makes its own AssetErrors, passes it in with the recipe, and looks at it
 * before it trusts the buffer, because a rejected recipe yields an empty buffer along with its
 * message. The sound is not compared with stored audio: pitch is read from zero crossings, tones
 * from their amplitude at one frequency, and loudness from RMS and peak over chosen sample ranges.
 * Those ranges are written as fractions of kRate, the rate SynthesizeText uses when none is given.
 */
#include "engine/audio/synth.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/audio/signal_measure.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// One faulty recipe with the text its error must contain; the name becomes part of the test's
// name.
struct ErrorCase {
    const char* name;
    const char* recipe;
    const char* want;  // part of one message, naming the field
};

// Several cases put the fault in a later layer, filter or note, so that a path that always said
// index 0 would fail. The limits are worked out in the recipes: a layer that starts at 0.25 s and
// lasts 0.5 s ends at 0.75 s, past a 0.5 s clip, and one bar has 4 beats, so a note at beat 4 is
// the first one outside the loop.
const ErrorCase kErrorCases[] = {
    {"missing_duration", R"({"layers": [{"source": "sine", "freq": 440}]})", "duration: missing"},
    {"zero_duration", R"({"duration": 0, "layers": [{"source": "sine", "freq": 440}]})",
     "duration: must be above 0"},
    {"missing_layers", R"({"duration": 1})", "layers: missing"},
    {"empty_layers", R"({"duration": 1, "layers": []})", "layers: expected a non-empty list"},
    {"unknown_source", R"({"duration": 1, "layers": [{"source": "sawtooth", "freq": 440}]})",
     "layers[0].source: unknown source 'sawtooth'"},
    {"missing_source", R"({"duration": 1, "layers": [{"freq": 440}]})",
     "layers[0].source: missing"},
    {"negative_length",
     R"({"duration": 1, "layers": [{"source": "noise"}, {"source": "noise", "length": -0.1}]})",
     "layers[1].length: must be above 0, got -0.1"},
    {"bad_filter_type",
     R"({"duration": 1, "layers": [{"source": "noise",
        "filter": {"type": "notch", "cutoff": 100}}]})",
     "layers[0].filter.type: unknown filter type 'notch'"},
    {"cutoff_not_a_number", R"({"duration": 1, "layers": [{"source": "noise"}, {"source": "noise"},
        {"source": "noise", "filter": {"type": "lowpass", "cutoff": "high"}}]})",
     "layers[2].filter.cutoff: expected a number"},
    {"filter_chain_index", R"({"duration": 1, "layers": [{"source": "noise",
        "filter": [{"type": "lowpass", "cutoff": 900}, {"type": "highpass"}]}]})",
     "layers[0].filter[1].cutoff: missing"},
    {"misspelt_field", R"({"duration": 1, "layers": [{"source": "noise", "decay_tme": 0.1}]})",
     "layers[0].decay_tme: unknown field"},
    {"pitched_without_freq", R"({"duration": 1, "layers": [{"source": "square"}]})",
     "layers[0].freq: missing"},
    {"bad_pitch_name", R"({"duration": 1, "layers": [{"source": "sine", "freq": "H4"}]})",
     "layers[0].freq: 'H4' is not a pitch name"},
    {"noise_with_pitch", R"({"duration": 1, "layers": [{"source": "pink", "freq": 440}]})",
     "layers[0].freq: a noise source has no pitch"},
    {"chord_sweep", R"({"duration": 1, "layers": [{"source": "sine", "freqs": [440, 550],
        "freq_end": 220}]})",
     "layers[0].freq_end: a chord (freqs) cannot sweep"},
    {"decay_time_and_sustain",
     R"({"duration": 1, "layers": [{"source": "noise", "decay_time": 0.1, "sustain": 0.5}]})",
     "layers[0].decay_time: give either decay_time or decay/sustain"},
    {"layer_past_the_end",
     R"({"duration": 0.5, "layers": [{"source": "noise", "start": 0.25, "length": 0.5}]})",
     "layers[0].length: ends at 0.75 s, after the clip's end at 0.5 s"},
    {"gain_above_one", R"({"duration": 1, "gain": 1.5, "layers": [{"source": "noise"}]})",
     "gain: must be above 0 and at most 1"},
    {"sequence_with_duration", R"({"duration": 2, "sequence": {"tempo": 120, "bars": 1,
        "tracks": [{"instrument": {"source": "noise"}, "pattern": "x..."}]}})",
     "duration: a sequence's length comes from its bars"},
    {"sequence_without_bars", R"({"sequence": {"tempo": 120,
        "tracks": [{"instrument": {"source": "noise"}, "pattern": "x..."}]}})",
     "sequence.bars: missing"},
    {"pattern_not_dividing_the_loop", R"({"sequence": {"tempo": 120, "bars": 1,
        "tracks": [{"instrument": {"source": "noise"}, "pattern": "x.."}]}})",
     "sequence.tracks[0].pattern: 3 steps do not divide the 16 steps"},
    {"unknown_instrument", R"({"sequence": {"tempo": 120, "bars": 1,
        "tracks": [{"instrument": "lead", "notes": [["C4", 0, 1]]}]}})",
     "sequence.tracks[0].instrument: no instrument named 'lead'"},
    {"instrument_with_own_pitch", R"({"sequence": {"tempo": 120, "bars": 1,
        "instruments": {"lead": {"source": "saw", "freq": 220}},
        "tracks": [{"instrument": "lead", "notes": [["C4", 0, 1]]}]}})",
     "sequence.instruments.lead.freq: an instrument's pitch comes from its notes"},
    {"note_after_loop", R"({"sequence": {"tempo": 120, "bars": 1,
        "tracks": [{"instrument": {"source": "saw"}, "notes": [["C4", 4, 1]]}]}})",
     "sequence.tracks[0].notes[0]: starts at beat 4, after the track's loop of 4 beats"},
    {"bad_note_pitch", R"({"sequence": {"tempo": 120, "bars": 1,
        "tracks": [{"instrument": {"source": "saw"}, "notes": [["C4", 0, 1], ["X9", 1, 1]]}]}})",
     "sequence.tracks[0].notes[1].pitch: 'X9' is not a pitch name"},
    {"loop_beats_not_dividing", R"({"sequence": {"tempo": 120, "bars": 1, "tracks": [
        {"instrument": {"source": "saw"}, "loop_beats": 3, "notes": [["C4", 0, 1]]}]}})",
     "sequence.tracks[0].loop_beats: must divide the sequence's 4 beats"},
};

class SynthErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Contains with HasSubstr lets other messages stand beside the wanted one and leaves its remaining
// wording free. Both halves matter: a recipe with an error must report it and must also give no
// samples.
TEST_P(SynthErrorTest, NamesTheFieldAndGivesNoSound) {
    AssetErrors errors;
    const PcmBuffer buffer = SynthesizeText(GetParam().recipe, errors);
    EXPECT_THAT(errors.messages(), Contains(HasSubstr(GetParam().want)));
    EXPECT_TRUE(buffer.samples.empty());
}

// The name must be unique in the table and hold only letters, digits and underscores, since
// GoogleTest builds the test name from it.
INSTANTIATE_TEST_SUITE_P(Recipes, SynthErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The recipe itself is valid, so the rate of 0 passed as the last argument is the only thing there
// is to reject.
TEST(SynthTest, RejectsANonPositiveSampleRate) {
    AssetErrors errors;
    const PcmBuffer buffer = SynthesizeText(
        R"({"duration": 1, "layers": [{"source": "sine", "freq": 440}]})", errors, 0);
    EXPECT_THAT(errors.messages(), Contains(HasSubstr("sample rate")));
    EXPECT_TRUE(buffer.samples.empty());
}

// A single layer as a JSON fragment, with the pitch in Hz that it should sound at.
struct PitchCase {
    const char* layer;
    double want_hz;
};

// Every waveform crosses zero twice per period, so the crossing rate measures its pitch.
const PitchCase kPitchCases[] = {
    {R"({"source": "sine", "freq": 440})", 440},
    {R"({"source": "square", "freq": 440})", 440},
    {R"({"source": "square", "freq": 440, "duty": 0.25})", 440},
    {R"({"source": "saw", "freq": 440})", 440},
    {R"({"source": "triangle", "freq": 440})", 440},
    {R"({"source": "sine", "freq": "A5"})", 880},
    {R"({"source": "sine", "freq": 440, "detune": -1200})", 220},
};

class SynthPitchTest : public ::testing::TestWithParam<PitchCase> {};

// The clip lasts one second, so the number of crossings is twice the frequency: 440 Hz gives about
// 880. The tolerance of 2 crossings is 1 Hz and allows for a crossing gained or lost at either
// end. The detune case reads as cents: -1200 is one octave down, from 440 to 220 Hz.
TEST_P(SynthPitchTest, CrossesZeroAtTwiceTheFrequency) {
    AssetErrors errors;
    const PcmBuffer buffer = SynthesizeText(
        std::string(R"({"duration": 1, "layers": [)") + GetParam().layer + "]}", errors);
    // The message is streamed only when the assertion fails, and then the list has at least one
    // entry, so index 0 exists.
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    // Checked first because the crossing count equals twice the pitch only if the clip is exactly
    // one second long.
    ASSERT_EQ(buffer.samples.size(), std::size_t(kRate));
    EXPECT_NEAR(ZeroCrossings(buffer.samples), 2 * GetParam().want_hz, 2);
}

INSTANTIATE_TEST_SUITE_P(Sources, SynthPitchTest, ::testing::ValuesIn(kPitchCases));

// The chord mixes a pitch name with a number, so both forms must work in one freqs list. 550 Hz
// lies halfway between the two tones and must be almost silent, which shows that the amplitudes
// found at 440 and 660 Hz belong to two separate tones and not to a broad spectrum.
TEST(SynthTest, ChordPlaysEveryFrequency) {
    AssetErrors errors;
    const PcmBuffer buffer = SynthesizeText(
        R"({"duration": 0.5, "layers": [{"source": "sine", "freqs": ["A4", 660]}]})", errors);
    ASSERT_TRUE(errors.empty());
    const auto& s = buffer.samples;
    EXPECT_GT(ToneAmplitude(s, 440, kRate, 0, s.size()), 0.3);
    EXPECT_GT(ToneAmplitude(s, 660, kRate, 0, s.size()), 0.3);
    EXPECT_LT(ToneAmplitude(s, 550, kRate, 0, s.size()), 0.02);
}

// Start and end frequency of a sweep in Hz; the cases cover one rising and one falling sweep.
struct SweepCase {
    double from, to;
};

class SynthSweepTest : public ::testing::TestWithParam<SweepCase> {};

// Synthesizes the same sweep twice, once spread over the whole layer and once finished at 0.5 s,
// and measures the pitch at the middle and the end of the first and in the steady part of the
// second.
TEST_P(SynthSweepTest, EndsAtItsEndFrequency) {
    const auto [from, to] = GetParam();
    AssetErrors errors;
    // Over the whole length: the pitch just before the end is the end frequency.
    const PcmBuffer whole = SynthesizeText(
        "{\"duration\": 1, \"layers\": [{\"source\": \"sine\", \"freq\": " + std::to_string(from) +
            ", \"freq_end\": " + std::to_string(to) + "}]}",
        errors);
    // With a sweep_time: the pitch then holds at the end frequency.
    const PcmBuffer early = SynthesizeText(
        "{\"duration\": 1, \"layers\": [{\"source\": \"sine\", \"freq\": " + std::to_string(from) +
            ", \"freq_end\": " + std::to_string(to) + ", \"sweep_time\": 0.5}]}",
        errors);
    // Both recipes were given the same error list, so this one check covers them both.
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    // Two periods are measured, during which the pitch still moves by a little.
    EXPECT_NEAR(FrequencyBefore(whole.samples, kRate, whole.samples.size(), 2), to, to * 0.02);
    // Exponential: halfway in time is halfway in pitch, the geometric mean.
    const double middle = std::sqrt(from * to);
    // For 200 to 800 Hz the geometric mean is 400, while a linear sweep would be at 500; for 600
    // to 150 Hz it is 300 against 375. The 2 % tolerance is far smaller than that gap, so a linear
    // sweep fails.
    EXPECT_NEAR(FrequencyBefore(whole.samples, kRate, kRate / 2, 2), middle, middle * 0.02);
    // The window runs from 0.6 s to 1 s, after the sweep has ended. Dividing its crossings by 0.4
    // s and by 2 gives Hz: 640 crossings mean 800 Hz. One crossing more or less is 1.25 Hz, so a
    // tolerance of 3 allows about two.
    EXPECT_NEAR(ZeroCrossings(early.samples, kRate * 6 / 10, kRate) / 0.4 / 2, to, 3);
}

INSTANTIATE_TEST_SUITE_P(UpAndDown, SynthSweepTest,
                         ::testing::Values(SweepCase{200, 800}, SweepCase{600, 150}));

// Only the second layer has a filter, so the 200 Hz tone serves as the reference. The high tone is
// judged relative to it because the scaling to the recipe's peak gain changes both tones by the
// same factor.
TEST(SynthTest, LowpassFilterAttenuatesAHighSine) {
    AssetErrors errors;
    const PcmBuffer buffer = SynthesizeText(R"({"duration": 0.5, "layers": [
        {"source": "sine", "freq": 200},
        {"source": "sine", "freq": 6000, "filter": {"type": "lowpass", "cutoff": 500}}]})",
                                            errors);
    ASSERT_TRUE(errors.empty());
    const auto& s = buffer.samples;
    const double low = ToneAmplitude(s, 200, kRate, 0, s.size());
    const double high = ToneAmplitude(s, 6000, kRate, 0, s.size());
    EXPECT_GT(low, 0.5);
    EXPECT_LT(high, low * 0.02);  // 12 dB per octave: about −46 dB 3.6 octaves up
}

// Checks the highpass by comparing two layers in one clip, and the moving cutoff by comparing an
// early and a late part of a single tone.
TEST(SynthTest, HighpassAndFilterSweepShapeTheSpectrum) {
    AssetErrors errors;
    const PcmBuffer highpassed = SynthesizeText(R"({"duration": 0.5, "layers": [
        {"source": "sine", "freq": 200, "filter": {"type": "highpass", "cutoff": 3000}},
        {"source": "sine", "freq": 6000}]})",
                                                errors);
    // A 3 kHz tone under a lowpass sweeping from 12 kHz down to 300 Hz: loud, then gone.
    const PcmBuffer swept = SynthesizeText(R"({"duration": 1, "layers": [
        {"source": "sine", "freq": 3000,
         "filter": {"type": "lowpass", "cutoff": 12000, "cutoff_end": 300}}]})",
                                           errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    const auto& h = highpassed.samples;
    EXPECT_LT(ToneAmplitude(h, 200, kRate, 0, h.size()),
              ToneAmplitude(h, 6000, kRate, 0, h.size()) * 0.01);
    const auto& s = swept.samples;
    // The early window is 0.05 to 0.2 s, the late one 0.8 to 0.95 s. A full-scale sine has an RMS
    // of about 0.71, so a value above 0.5 means the tone is hardly reduced yet.
    EXPECT_GT(Rms(s, kRate / 20, kRate / 5), 0.5);
    EXPECT_LT(Rms(s, kRate * 8 / 10, kRate * 95 / 100), Rms(s, kRate / 20, kRate / 5) * 0.05);
}

// The layer covers 0.25 s to 0.75 s. Outside it the samples must be exactly zero, not merely
// quiet.
TEST(SynthTest, LayerSoundsOnlyBetweenStartAndItsLength) {
    AssetErrors errors;
    const PcmBuffer buffer = SynthesizeText(
        R"({"duration": 1, "layers": [{"source": "noise", "start": 0.25, "length": 0.5}]})",
        errors);
    ASSERT_TRUE(errors.empty());
    const auto& s = buffer.samples;
    ASSERT_EQ(s.size(), std::size_t(kRate));
    EXPECT_EQ(Peak(s, 0, kRate / 4), 0.0f);
    // The window starts 100 samples late and stops 300 early, so that the edges of the layer do
    // not count towards its level.
    EXPECT_GT(Rms(s, kRate / 4 + 100, kRate * 3 / 4 - 300), 0.1);
    EXPECT_EQ(Peak(s, kRate * 3 / 4 + 1, s.size()), 0.0f);
}

// Gains are relative between layers: the whole mix is scaled by one factor until its peak equals
// the recipe's gain. Scaling each layer or each half by itself would also reach 0.6 but would make
// the two halves equally loud.
TEST(SynthTest, NormalisesThePeakToTheRecipeGainKeepingTheBalance) {
    AssetErrors errors;
    // Two layers that would sum far above 1, then a quieter one alone.
    const PcmBuffer buffer = SynthesizeText(R"({"duration": 1, "gain": 0.6, "layers": [
        {"source": "square", "freq": 100, "length": 0.5, "gain": 3},
        {"source": "saw", "freq": 150, "length": 0.5, "gain": 3},
        {"source": "sine", "freq": 100, "start": 0.5, "length": 0.5, "gain": 1}]})",
                                            errors);
    ASSERT_TRUE(errors.empty());
    const auto& s = buffer.samples;
    EXPECT_NEAR(Peak(s), 0.6f, 1e-6f);
    const float loud = Peak(s, 0, kRate / 2);
    const float quiet = Peak(s, kRate / 2, s.size());
    EXPECT_NEAR(loud / quiet, 6.0f, 0.6f);  // 2 × 3 against 1, give or take the waveforms' sum
}

// Vectors are compared sample for sample, so any state carried over from one call to the next
// would show up as a difference between a and b.
TEST(SynthTest, SameRecipeGivesSameSamplesAndTheSeedChangesTheNoise) {
    const char* kSeed1 = R"({"duration": 0.2, "seed": 1, "layers": [{"source": "noise"},
        {"source": "pink"}]})";
    const char* kSeed2 = R"({"duration": 0.2, "seed": 2, "layers": [{"source": "noise"},
        {"source": "pink"}]})";
    AssetErrors errors;
    const PcmBuffer a = SynthesizeText(kSeed1, errors);
    const PcmBuffer b = SynthesizeText(kSeed1, errors);
    const PcmBuffer c = SynthesizeText(kSeed2, errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    // Without a seed the caller's default applies.
    const auto unseeded =
        nlohmann::json::parse(R"({"duration": 0.2, "layers": [{"source": "noise"}]})");
    // The first pair shows that leaving out the last argument is the same as passing 1; the second
    // shows that the argument really reaches the noise.
    EXPECT_EQ(Synthesize(unseeded, kRate, errors).samples,
              Synthesize(unseeded, kRate, errors, 1).samples);
    EXPECT_NE(Synthesize(unseeded, kRate, errors, 1).samples,
              Synthesize(unseeded, kRate, errors, 7).samples);
}

// The two noise layers fill one half of the clip each, so a sample and its partner half a clip
// later come from different layers.
TEST(SynthTest, LayersGetUnrelatedNoise) {
    AssetErrors errors;
    const PcmBuffer buffer = SynthesizeText(R"({"duration": 0.2, "layers": [
        {"source": "noise", "length": 0.1}, {"source": "noise", "start": 0.1}]})",
                                            errors);
    ASSERT_TRUE(errors.empty());
    // Had both layers the same stream, the halves would match sample for sample.
    const auto& s = buffer.samples;
    const std::size_t half = s.size() / 2;
    // Guards the correlation check below, which silence would pass as well.
    EXPECT_GT(Rms(s, 0, half), 0.3);
    double correlation = 0;
    for (std::size_t i = 0; i < half; ++i) correlation += s[i] * s[i + half];
    // With identical streams the mean product would equal the mean square, which is above 0.3 ×
    // 0.3 = 0.09 by the RMS check, three times this limit.
    EXPECT_LT(std::abs(correlation) / double(half), 0.03);
}

}  // namespace
}  // namespace engine::test
