/*
 * Runs the recipes in the real asset folder through the loader, so a broken recipe fails here and
 * not in the game. One test requires a fixed set of clip files, the other synthesises whatever
 * recipes the folder holds and checks errors, length and loudness. Recipes added later are covered
 * without a change here.
 */
#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/synth.h"
#include "engine/core/assets.h"
#include "tests/engine/audio/signal_measure.h"

namespace engine::test {
namespace {

using ::testing::IsSupersetOf;

// The recipe's own length: its duration, or whole bars of its sequence.
double RecipeSeconds(const nlohmann::json& recipe) {
    // For example, 8 bars of 4 beats at tempo 120 last 8 * 4 * 60 / 120 = 16 seconds. A missing
    // required key throws, which fails the test.
    if (!recipe.contains("sequence")) return recipe.at("duration").get<double>();
    const auto& sequence = recipe.at("sequence");
    return sequence.at("bars").get<double>() * sequence.value("beats_per_bar", 4.0) * 60.0 /
           sequence.at("tempo").get<double>();
}

// A superset check, so further recipes may be added, but removing or renaming a listed one fails.
TEST(RecipeAssetsTest, TheGamesClipsAllHaveRecipes) {
    EXPECT_THAT(
        Assets::List("audio", ".json"),
        IsSupersetOf({"audio/bone1.json", "audio/bone2.json", "audio/bone3.json",
                      "audio/ouch1.json", "audio/ouch2.json", "audio/ouch3.json", "audio/hit1.json",
                      "audio/hit2.json", "audio/hit3.json", "audio/crash1.json",
                      "audio/crash2.json", "audio/click.json", "audio/coin.json",
                      "audio/rocket.json", "audio/slowmotion.json", "audio/completed.json",
                      "audio/music_home.json", "audio/music_ingame.json"}));
}

TEST(RecipeAssetsTest, EveryRecipeSynthesisesCleanlyAtItsLength) {
    const auto paths = Assets::List("audio", ".json");
    // With no paths the loop below would check nothing and still pass.
    ASSERT_FALSE(paths.empty()) << "no recipes under " << Assets::root();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        AssetErrors errors;
        const auto json = Assets::LoadJson(path, errors);
        ASSERT_TRUE(json);
        const PcmBuffer clip = LoadClipAsset(path, kRate, errors);
        for (const auto& message : errors.messages()) ADD_FAILURE() << message;
        const double seconds = RecipeSeconds(*json);
        // Compares samples with frames, so a clip has to be mono to match.
        EXPECT_EQ(clip.samples.size(), std::size_t(std::llround(seconds * kRate)));
        EXPECT_GT(Rms(clip.samples), 0.02);
        // The recipe's gain is the ceiling for its peak, and 1 applies when it gives none.
        EXPECT_LE(Peak(clip.samples), json->value("gain", 1.0f));
        EXPECT_LE(Peak(clip.samples), 1.0f);
        if (json->contains("sequence")) {
            EXPECT_GE(seconds, 8.0);
            EXPECT_LE(seconds, 16.0);
        }
    }
}

}  // namespace
}  // namespace engine::test
