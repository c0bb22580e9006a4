/*
 * Checks that clips load from recipe files with the expected samples, that a failed load is
 * reported, and that a loaded clip reaches the mixer unchanged.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "tests/engine/audio/audio_fixture.h"

namespace {

using engine::AudioClip;
using testing_support::AudioTest;

using AudioClipTest = AudioTest;

TEST_F(AudioClipTest, RecipeIsSynthesisedOnceAndShared) {
    engine::AssetErrors errors;
    auto clip = engine::Assets::Load<AudioClip>("audio/bone1.json", errors);
    ASSERT_NE(clip, nullptr) << (errors.empty() ? "" : errors.messages().front());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(clip->name(), "bone1");
    EXPECT_EQ(clip->sample_rate(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    // 0.12 s at 44100 Hz is 5292 frames.
    EXPECT_EQ(clip->frames(), 5292);  // its recipe's 0.12 s
    EXPECT_NEAR(clip->length(), 0.12f, 1e-6);
    float peak = 0;
    for (float s : clip->pcm().samples) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.85f, 1e-3);  // its recipe's gain

    // Compares pointers, so an equal but newly built clip would fail.
    EXPECT_EQ(engine::Assets::Load<AudioClip>("audio/bone1.json", errors), clip);
}

TEST_F(AudioClipTest, MissingClipIsAnErrorNamingItEachTime) {
    // The second attempt, with a fresh error list, shows that an earlier failure does not silence
    // the report.
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::AssetErrors errors;
        EXPECT_EQ(engine::Assets::Load<AudioClip>("audio/no_such_clip.json", errors), nullptr);
        ASSERT_EQ(errors.messages().size(), 1u);
        EXPECT_NE(errors.messages()[0].find("audio/no_such_clip.json"), std::string::npos);
    }
}

TEST_F(AudioClipTest, LoadedClipPlaysOnASource) {
    engine::AssetRef<AudioClip> bone("audio/bone3.json",
                                     engine::Assets::Load<AudioClip>("audio/bone3.json"));
    ASSERT_TRUE(bone);
    engine::AudioSource* source = MakeSource("sound_control");
    source->PlayOneShot(bone);
    Frames(1);
    const auto mix = audio().last_mix();
    // Exact equality holds because one voice at full volume and the mixer's own rate needs no
    // scaling or resampling. The clip must be at least as long as the mix.
    EXPECT_TRUE(std::equal(mix.begin(), mix.end(), bone->pcm().samples.begin()));
    ASSERT_EQ(audio().plays().size(), 1u);
    EXPECT_EQ(audio().plays()[0].clip, "bone3");
}

}  // namespace
