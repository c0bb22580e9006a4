#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/hazards/ironman.h"
#include "game/run/stickman.h"
#include "game/scenes/level_launcher.h"
#include "game/screens/level_popup.h"
#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

namespace {

class SandboxLevelTest : public testing_support::GameTest {};

// What `rideduzu --level X` accepts: list numbers and plain names of level files; never a path.
TEST_F(SandboxLevelTest, OnlyListNumbersAndPlainLevelNamesAreAccepted) {
    struct Case {
        const char* what;
        bool ok;
    };
    const Case kCases[] = {
        {"0", true},
        {"sandbox_props", true},
        {"99", false},
        {"no_such_level", false},
        {"../scenes/home", false},
        {"levels/level_00", false},
        {"Sandbox_Props", false},
        {"", false},
        {"-1", false},
        {"99999999999999999999", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game::LaunchLevel(engine(), std::string(c.what)), c.ok);
    }
}

// The sandbox is off the list: it is built in the run container like any level, with its
// attackers and a figure on its marker, and the replays of that home-scene load stay in it.
TEST_F(SandboxLevelTest, TheSandboxLevelIsPlayedAndReplayedThroughTheLevelSpawner) {
    ASSERT_TRUE(game::LaunchLevel(engine(), std::string("sandbox_props")));
    RealSeconds(1);
    game::UIController* ui = game::UIController::instace.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->pool->child_count(), 1);
    EXPECT_EQ(ui->pool->GetChild(0)->game_object()->name(), "sandbox_props");
    EXPECT_NE(engine::FindObjectOfType<game::Ironman>(), nullptr);
    ASSERT_TRUE(game::Stickman::instance);
    EXPECT_NEAR(game::Stickman::instance->transform()->position().x, 0, 0.5);
    // Not a priced level: the list still has one template per price shown.
    EXPECT_EQ(ui->LevelPopup->level_templates.size(), ui->LevelPopup->level_locks.size());

    Script("call UIController.Replay");
    RealSeconds(2);
    ASSERT_GE(ui->pool->child_count(), 1);
    EXPECT_EQ(ui->pool->GetChild(ui->pool->child_count() - 1)->game_object()->name(),
              "sandbox_props");
}

}  // namespace
