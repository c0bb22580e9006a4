#include <string>

#include <gtest/gtest.h>

#include "game/data/comfort_settings.h"
#include "game/data/scene_enum.h"
#include "game/run/stickman.h"
#include "tests/support_game/game_test.h"

namespace {

/// What a run leaves behind: its figures and the coins it paid.
struct RunFigures {
    float score = 0, without_vehicle = 0, bones = 0, spine = 0, arms = 0, air_time = 0;
    int flips = 0, coins = 0;
};

/// The comfort switches change what the player sees, never what a run is worth.
class ComfortTest : public testing_support::GameTest {
public:
    /// Plays level 0 from the home screen at a high gauge up to the results.
    RunFigures PlayLevelZero(bool comfort_on) {
        game::ComfortSettings::set_bone_flash(comfort_on);
        game::ComfortSettings::set_camera_motion(comfort_on);
        LoadScene(static_cast<int>(game::SceneEnum::Home));
        RealSeconds(1.2);
        const int coins_before = store().GetInt("coin", 0);
        Script("tap btn_play\nwait 0.5\ntap LevelPopup.btn_levels[0]\nwait 0.5\n"
               "hold btn_start 0.9\nwait-until 30 expect-active CompletePopup true\nwait 2");
        const game::Stickman& figure = *game::Stickman::instance;
        return {.score = figure.get_score,
                .without_vehicle = figure.get_score_wo_vehicle,
                .bones = figure.break_bone_score,
                .spine = figure.break_spine_score,
                .arms = figure.break_arm_score,
                .air_time = figure.air_time_score,
                .flips = figure.flip_counter,
                .coins = store().GetInt("coin", 0) - coins_before};
    }
};

TEST_F(ComfortTest, SwitchingTheFlashAndTheCameraOffLeavesTheRunExactlyTheSame) {
    const RunFigures on = PlayLevelZero(true);
    // The same run in a new process: same seed, same start.
    RestartEngine();
    const RunFigures off = PlayLevelZero(false);

    ASSERT_GT(on.bones, 0) << "the run must break bones, or the flash and zoom were never used";
    EXPECT_EQ(on.score, off.score);
    EXPECT_EQ(on.without_vehicle, off.without_vehicle);
    EXPECT_EQ(on.bones, off.bones);
    EXPECT_EQ(on.spine, off.spine);
    EXPECT_EQ(on.arms, off.arms);
    EXPECT_EQ(on.air_time, off.air_time);
    EXPECT_EQ(on.flips, off.flips);
    EXPECT_EQ(on.coins, off.coins);
}

TEST_F(ComfortTest, TheSwitchesAreStoredAndDefaultToOn) {
    EXPECT_TRUE(game::ComfortSettings::bone_flash());
    EXPECT_TRUE(game::ComfortSettings::camera_motion());
    game::ComfortSettings::set_camera_motion(false);
    RestartEngine();
    EXPECT_FALSE(game::ComfortSettings::camera_motion());
    EXPECT_TRUE(game::ComfortSettings::bone_flash());
}

}  // namespace
