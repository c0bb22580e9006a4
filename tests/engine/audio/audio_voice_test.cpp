/*
 * Checks how a voice adds its clip to a mix buffer. Clip wraps literal samples in a shared PCM
 * clip, a voice is built on it, and Mix takes a frame count, the output channel count and rate, a
 * gain and a loop flag. The buffer is then compared with sums worked out by hand. Position and the
 * finished state belong to the voice and carry over from one Mix to the next, which the last test
 * relies on.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_voice.h"

namespace {

using engine::AudioClip;
using engine::AudioVoice;
using engine::PcmBuffer;

std::shared_ptr<const AudioClip> Clip(int rate, int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(
        "clip",
        PcmBuffer{.sample_rate = rate, .channels = channels, .samples = std::move(samples)});
}

TEST(AudioVoiceTest, ChannelsMapOntoTheMix) {
    struct Case {
        const char* what;
        int clip_channels;
        std::vector<float> clip;
        int out_channels;
        std::vector<float> want;
    };
    // The gain is 0.5 throughout. Folding stereo to mono averages the pair, so the first frame
    // gives (0.1 + 0.3) / 2 * 0.5 = 0.1, while mono to stereo puts the full sample on both sides.
    const Case cases[] = {
        {"mono into mono", 1, {0.1f, 0.2f}, 1, {0.05f, 0.1f}},
        {"mono into stereo", 1, {0.1f, 0.2f}, 2, {0.05f, 0.05f, 0.1f, 0.1f}},
        {"stereo into stereo", 2, {0.1f, 0.3f, 0.2f, 0.4f}, 2, {0.05f, 0.15f, 0.1f, 0.2f}},
        {"stereo into mono", 2, {0.1f, 0.3f, 0.2f, 0.4f}, 1, {0.1f, 0.15f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioVoice voice(Clip(100, c.clip_channels, c.clip));
        std::vector<float> out(c.want.size(), 0.0f);
        // Two frames use up the two-frame clip exactly, so the voice must report finished without
        // a further call.
        voice.Mix(out, 2, c.out_channels, 100, 0.5f, false);
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.want[i], 1e-7) << i;
        EXPECT_TRUE(voice.finished());
    }
}

TEST(AudioVoiceTest, AddsToWhatIsAlreadyInTheMix) {
    AudioVoice voice(Clip(100, 1, {0.1f, 0.2f, 0.3f}));
    std::vector<float> out = {0.5f, 0.5f, 0.5f, 0.5f};
    voice.Mix(out, 4, 1, 100, 1.0f, false);
    EXPECT_NEAR(out[0], 0.6f, 1e-7);
    EXPECT_NEAR(out[2], 0.8f, 1e-7);
    EXPECT_EQ(out[3], 0.5f);  // past the end nothing is added
}

TEST(AudioVoiceTest, ClipAtAnotherRateIsResampled) {
    // A 50 Hz clip mixed at 100 Hz: every other frame falls between two samples.
    AudioVoice voice(Clip(50, 1, {0.0f, 0.4f, 0.8f}));
    std::vector<float> out(6, 0.0f);
    voice.Mix(out, 6, 1, 100, 1.0f, true);
    const float want[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.4f};  // the loop leads back to 0
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], want[i], 1e-6) << i;
    EXPECT_NEAR(voice.time(), 0.0, 1e-9);  // 6 frames at 100 Hz = 3 samples at 50 Hz
    EXPECT_FALSE(voice.finished());
}

TEST(AudioVoiceTest, SilentVoiceMovesOnTheSameWay) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        AudioVoice heard(Clip(100, 1, std::vector(250, 0.1f)));
        AudioVoice unheard(Clip(100, 1, std::vector(250, 0.1f)));
        std::vector<float> out(100, 0.0f);
        // The third block of 100 frames runs past the 250-frame clip, so this covers both the end
        // of a one-shot voice and the wrap of a looping one.
        for (int i = 0; i < 3; ++i) {
            heard.Mix(out, 100, 1, 100, 1.0f, loop);
            unheard.Mix(out, 100, 1, 100, 0.0f, loop);
            EXPECT_EQ(heard.position(), unheard.position());
            EXPECT_EQ(heard.finished(), unheard.finished());
        }
        EXPECT_EQ(heard.finished(), !loop);
    }
}

}  // namespace
