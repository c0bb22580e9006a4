/*
 * Starts levels by the text a user would give and checks both the answer of LaunchLevel and, for
 * accepted texts, that an object with the expected name appears in the UI controller's pool.
 */
#include "game/scenes/level_launcher.h"

#include <string>

#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

namespace {

struct LaunchCase {
    const char* name;
    const char* level;
    bool want_ok;
    const char* want_built;  // the level object in the run container
};

class LevelLauncherTest : public testing_support::GameTest,
                          public testing::WithParamInterface<LaunchCase> {};

TEST_P(LevelLauncherTest, ANumberPicksFromTheListANameALevelFile) {
    const LaunchCase& c = GetParam();
    EXPECT_EQ(game::LaunchLevel(engine(), std::string(c.level)), c.want_ok);
    // The pool is inspected only after half a second of running, which gives the launch time to
    // build the level.
    RealSeconds(0.5);
    if (!c.want_ok) return;
    engine::Transform* pool = game::UIController::instace->pool.get();
    ASSERT_TRUE(pool);
    bool built = false;
    for (int i = 0; i < pool->child_count(); ++i) {
        // Once true, built stays true, so the level may be any child of the pool.
        built = built || pool->GetChild(i)->game_object()->name() == c.want_built;
    }
    EXPECT_TRUE(built) << c.want_built;
}

const LaunchCase kLaunchCases[] = {
    {"ListedNumber", "2", true, "level_02"},
    {"SandboxName", "sandbox_arrows", true, "sandbox_arrows"},
    {"UnknownName", "no_such_level", false, ""},
    {"PathIsNotAName", "../levels/level_00", false, ""},
    {"NumberOutOfRange", "99999999999999", false, ""},
};
// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Launch, LevelLauncherTest, testing::ValuesIn(kLaunchCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
