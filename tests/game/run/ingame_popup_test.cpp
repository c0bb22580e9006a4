/*
 * Checks the in-run screen: the delayed pose arrows, the launch button with its gauge, the
 * keyboard controls and the reset by Replay. Some tests spawn the screen alone, while those that
 * launch load the sandbox, where hud() and figure() are linked. A launch is always a press
 * followed by a release, and the release is what sets started and the figure's impact_completed.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/hazards/stick_vehicle.h"
#include "tests/game/run/run_test.h"

namespace {

class IngamePopupTest : public run_test::RunTest {
public:
    engine::GameObject* OpenScreen() { return Spawn("templates/screens/ingame_popup.json"); }
    // An empty reference counts as hidden, so a check that something is not shown also passes when
    // the screen has no such object.
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->active_in_hierarchy();
    }
};

TEST_F(IngamePopupTest, PoseArrowsAppearOneRealSecondAfterOpening) {
    Spawn("templates/stickman.json");
    auto* screen = OpenScreen()->GetComponent<game::IngamePopup>();
    // At this scale one second of game time would take 5 real seconds, so arrows that are visible
    // after 1.1 s prove the delay runs on real time.
    engine::Time::set_time_scale(0.2f);
    RealSeconds(0.9);
    EXPECT_FALSE(Shown(screen->btn_pre));
    EXPECT_FALSE(Shown(screen->btn_next));
    RealSeconds(0.2);
    EXPECT_TRUE(Shown(screen->btn_pre));
    EXPECT_TRUE(Shown(screen->btn_next));
}

TEST_F(IngamePopupTest, PoseArrowsNeverShowForAVehicleRun) {
    // A pairing that exists (its lifecycle is the vehicle's business, not this test's).
    engine::GameObject* ride = engine().world().CreateDetached("ride");
    game::StickVehicle::instance = ride->AddComponent<game::StickVehicle>();
    auto* screen = OpenScreen()->GetComponent<game::IngamePopup>();
    RealSeconds(1.5);
    EXPECT_FALSE(Shown(screen->btn_pre));
    EXPECT_FALSE(Shown(screen->btn_next));
    // The pairing is still set, so waiting past the one-second delay again must not bring the
    // arrows back after a replay.
    screen->Replay();
    RealSeconds(1.5);
    EXPECT_FALSE(Shown(screen->btn_pre));
}

TEST_F(IngamePopupTest, LaunchButtonSwingsTheGaugeAndReleaseStartsTheRun) {
    LoadSandbox();
    game::IngamePopup& screen = hud();
    EXPECT_EQ(screen.txt_score->text, "Score: 0");
    EXPECT_EQ(screen.txt_best_score->text, "Best Score: 0");
    screen.BtnStartDown();
    // Out and back in 2 s: full after 1 s, empty again after 2 s.
    RealSeconds(1.0);
    EXPECT_NEAR(screen.img_force->fill_amount, 1, 0.02f);
    RealSeconds(1.0);
    EXPECT_NEAR(screen.img_force->fill_amount, 0, 0.05f);
    RealSeconds(0.5);
    screen.BtnStartUp();
    EXPECT_TRUE(screen.started);
    EXPECT_FALSE(Shown(screen.menu));
    EXPECT_TRUE(Shown(screen.btn_reset));
    for (const auto& button : screen.btn_shop_mission) EXPECT_FALSE(Shown(button));
    EXPECT_FALSE(Shown(screen.control));
    EXPECT_TRUE(figure().impact_completed);
}

TEST_F(IngamePopupTest, KeyboardHoldsAndReleasesTheLaunchAndTurnsThePose) {
    LoadSandbox();
    RealSeconds(1.1);
    engine::Input::InjectKey("right", true);
    // A frame has to run between press and release for the screen to see the key go down.
    Frames(1);
    engine::Input::InjectKey("right", false);
    Frames(1);
    EXPECT_EQ(hud().pose(), 1);
    engine::Input::InjectKey("left", true);
    Frames(1);
    engine::Input::InjectKey("left", false);
    // Release and press arrive within the same frame and still count as a new press. The pose goes
    // from 1 to 0 with the first press and wraps to 7 with this one; holding the key for two
    // frames does not turn it further.
    engine::Input::InjectKey("left", true);
    Frames(2);
    engine::Input::InjectKey("left", false);
    Frames(1);
    EXPECT_EQ(hud().pose(), 7);
    engine::Input::InjectKey("space", true);
    RealSeconds(0.5);
    EXPECT_FALSE(hud().started);
    EXPECT_GT(hud().img_force->fill_amount, 0.5f);
    engine::Input::InjectKey("space", false);
    Frames(2);
    EXPECT_TRUE(hud().started);
    EXPECT_TRUE(figure().impact_completed);
}

TEST_F(IngamePopupTest, ReplayResetsTheScreenButKeepsThePose) {
    LoadSandbox();
    hud().BtnNextPose();
    hud().BtnNextPose();
    hud().BtnStartDown();
    hud().BtnStartUp();
    // Puts a score on the label without any hit, so that the replay has something to clear.
    hud().UpdateScore(1234);
    EXPECT_EQ(hud().txt_score->text, "Score: 1234");
    hud().Replay();
    EXPECT_FALSE(hud().started);
    EXPECT_EQ(hud().img_force->fill_amount, 0);
    EXPECT_TRUE(Shown(hud().menu));
    EXPECT_FALSE(Shown(hud().btn_reset));
    EXPECT_FALSE(Shown(hud().control));
    EXPECT_EQ(hud().txt_score->text, "Score: 0");
    // Two steps from pose 0, made before the launch, survive the replay.
    EXPECT_EQ(hud().pose(), 2);
}

}  // namespace
