/*
 * Tests how a clip path becomes samples, using real files in a temporary folder. The fixture
 * points the global asset root at that folder, a test writes a JSON recipe, a WAV or both, and
 * LoadClipAsset is asked for the .json path. A WAV of the same name wins over the recipe, and an
 * unreadable one is reported while the recipe still supplies the sound. The WAV bytes are built
 * here from floats, so expected samples are known without binary fixtures.
 */
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/synth.h"
#include "engine/core/assets.h"
#include "tests/engine/audio/signal_measure.h"
#include "tests/support/temp_dir.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Half a second of noise, which is 11025 samples at 22050 Hz. It names no seed, and the last test
// depends on that.
constexpr const char* kRecipe = R"({"duration": 0.5, "layers": [{"source": "noise"}]})";

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the test loads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

template <class T>
void Put(std::string& out, T value) {
    // Copies the object's own bytes, so the width written is that of T. Callers must pass the
    // exact header type, hence the casts in Wav; a plain int would shift all later fields.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // WAV is little-endian, like the machines we run on
    out.append(bytes, sizeof(T));
}

// A canonical RIFF/WAVE file: format 1 = integer PCM (16-bit), 3 = IEEE float (32-bit).
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                const std::vector<float>& samples) {
    const std::uint16_t bits = format == 3 ? 32 : 16;
    std::string data;
    for (float sample : samples) {
        if (format == 3) {
            Put(data, sample);
        } else {
            // The cast drops the fraction, so 0.25 becomes 8191 rather than 8191.75. That error is
            // below one 16-bit step, about 0.00003, and fits the 1e-4 tolerance used on reading
            // back. Samples must lie within -1 to 1 to fit the integer.
            Put(data, static_cast<std::int16_t>(sample * 32767.0f));
        }
    }
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    Put(out, std::uint32_t(36 + data.size()));
    out += "WAVEfmt ";
    Put(out, std::uint32_t(16));
    Put(out, format);
    Put(out, channels);
    Put(out, rate);
    // Bytes per second, then bytes per frame: 16-bit mono at 22050 Hz gives 44100 and 2.
    Put(out, std::uint32_t(rate * channels * bits / 8));
    Put(out, std::uint16_t(channels * bits / 8));
    Put(out, bits);
    out += "data";
    Put(out, std::uint32_t(data.size()));
    return out + data;
}

// Rises evenly from -0.5 to just below 0.5, with 0 at the midpoint. A sample's value therefore
// tells its place in the clip, which lets the resampling test check the middle.
std::vector<float> Ramp(int count) {
    std::vector<float> samples;
    for (int i = 0; i < count; ++i) samples.push_back(-0.5f + float(i) / float(count));
    return samples;
}

// Points the assets at a fresh folder for the test and back again after it.
class ClipAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole process, so it has to be saved before it is replaced;
        // otherwise later tests would look for their assets in this folder.
        saved_root_ = Assets::root();
        Assets::SetRoot(dir_.path());
    }
    void TearDown() override { Assets::SetRoot(saved_root_); }

    void Write(const std::string& asset_path, const std::string& bytes) {
        WriteFile(dir_.path() / asset_path, bytes);
    }

    TempDir dir_;
    std::filesystem::path saved_root_;
};

TEST_F(ClipAssetTest, SynthesisesTheRecipeWhenThereIsNoWav) {
    Write("audio/bone1.json", kRecipe);
    AssetErrors errors;
    const PcmBuffer clip = LoadClipAsset("audio/bone1.json", 22050, errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    EXPECT_EQ(clip.sample_rate, 22050);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.samples.size(), 11025u);
    EXPECT_FLOAT_EQ(clip.duration(), 0.5f);
    EXPECT_GT(Rms(clip.samples), 0.1);
}

TEST_F(ClipAssetTest, WavOfTheSameNameReplacesTheRecipe) {
    Write("audio/bone1.json", kRecipe);
    const std::vector<float> ramp = Ramp(1000);
    Write("audio/bone1.wav", Wav(1, 1, 22050, ramp));
    AssetErrors errors;
    const PcmBuffer clip = LoadClipAsset("audio/bone1.json", 22050, errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    EXPECT_EQ(clip.channels, 1);
    ASSERT_EQ(clip.samples.size(), ramp.size());
    for (std::size_t i = 0; i < ramp.size(); i += 97) {
        EXPECT_NEAR(clip.samples[i], ramp[i], 1e-4) << i;
    }
}

TEST_F(ClipAssetTest, WavIsResampledToTheRequestedRate) {
    Write("audio/hit1.wav", Wav(1, 1, 22050, Ramp(22050)));  // one second
    AssetErrors errors;
    // Only the WAV exists here. The recipe path serves as the clip's name and its file need not be
    // present.
    const PcmBuffer clip = LoadClipAsset("audio/hit1.json", 44100, errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    EXPECT_EQ(clip.sample_rate, 44100);
    EXPECT_NEAR(clip.duration(), 1.0f, 0.01f);
    // Still the ramp, now twice as finely sampled.
    EXPECT_NEAR(clip.samples[clip.samples.size() / 2], 0.0f, 0.02f);
}

TEST_F(ClipAssetTest, StereoFloatWavKeepsItsChannels) {
    std::vector<float> interleaved;
    for (int i = 0; i < 500; ++i) {
        interleaved.push_back(0.25f);
        interleaved.push_back(-0.75f);
    }
    Write("audio/coin.wav", Wav(3, 2, 44100, interleaved));
    AssetErrors errors;
    const PcmBuffer clip = LoadClipAsset("audio/coin.json", 44100, errors);
    ASSERT_TRUE(errors.empty()) << errors.messages()[0];
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.frames(), 500);
    // Samples are interleaved, so index 100 is the left side of frame 50 and 101 its right side.
    EXPECT_FLOAT_EQ(clip.samples[100], 0.25f);
    EXPECT_FLOAT_EQ(clip.samples[101], -0.75f);
}

TEST_F(ClipAssetTest, UnreadableWavIsReportedAndTheRecipeUsed) {
    Write("audio/crash1.json", kRecipe);
    // Starts with the right four letters, so the loader has to reject it on what follows.
    Write("audio/crash1.wav", "RIFF, but not really a wave file");
    AssetErrors errors;
    const PcmBuffer clip = LoadClipAsset("audio/crash1.json", 22050, errors);
    EXPECT_THAT(errors.messages(), Contains(HasSubstr("audio/crash1.wav: not a readable WAV")));
    // The length of the recipe's half second shows that the fallback ran despite the error.
    EXPECT_EQ(clip.samples.size(), 11025u);
}

TEST_F(ClipAssetTest, ErrorsNameTheFileAndTheField) {
    Write("audio/bad.json", R"({"duration": 1, "layers": [{"source": "kazoo"}]})");
    AssetErrors errors;
    const PcmBuffer clip = LoadClipAsset("audio/bad.json", 22050, errors);
    EXPECT_THAT(errors.messages(),
                Contains(HasSubstr("audio/bad.json: layers[0].source: unknown source 'kazoo'")));
    EXPECT_TRUE(clip.samples.empty());
}

TEST_F(ClipAssetTest, MissingClipIsAnError) {
    AssetErrors errors;
    const PcmBuffer clip = LoadClipAsset("audio/nothing.json", 22050, errors);
    EXPECT_THAT(errors.messages(), Contains(HasSubstr("missing clip")));
    EXPECT_TRUE(clip.samples.empty());
}

TEST_F(ClipAssetTest, UnseededRecipesAreSeededByTheirFileName) {
    Write("audio/hit1.json", kRecipe);
    Write("audio/hit2.json", kRecipe);
    AssetErrors errors;
    // Loading the same path twice must give identical noise, so the seed has to depend on the name
    // alone and not on time or call order.
    const PcmBuffer first = LoadClipAsset("audio/hit1.json", 22050, errors);
    const PcmBuffer again = LoadClipAsset("audio/hit1.json", 22050, errors);
    const PcmBuffer other = LoadClipAsset("audio/hit2.json", 22050, errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(first.samples, again.samples);
    EXPECT_NE(first.samples, other.samples);  // two identical recipes still sound different
}

}  // namespace
}  // namespace engine::test
