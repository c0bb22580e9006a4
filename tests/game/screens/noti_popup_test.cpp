/*
 * Checks the toast message: its text and colour, its entry animation and how long it stays. The
 * fixture spawns the toast's template under a fresh canvas. The timing tests take the time scale
 * as their parameter and run once at 1 and once at 0, which shows that the toast runs on real
 * time.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/noti_popup.h"
#include "tests/support_game/game_test.h"

namespace {

using game::NotiPopup;

class NotiPopupTest : public testing_support::GameTest, public testing::WithParamInterface<float> {
public:
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject* canvas = engine().world().CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        toast = Spawn("templates/screens/noti_popup.json", canvas->transform())
                    ->GetComponent<NotiPopup>();
    }
    bool Showing() const { return toast->game_object()->active_in_hierarchy(); }
    NotiPopup* toast = nullptr;
};

// The same at normal speed and with the game paused (time scale 0).
TEST_P(NotiPopupTest, ASecondToastReplacesTheFirstAndStaysItsFullTime) {
    engine::Time::set_time_scale(GetParam());
    toast->ShowNoti("Not enough coin", false);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(toast->txtNoti->text, "Not enough coin");
    EXPECT_EQ(toast->txtNoti->color, toast->failColor);
    RealSeconds(1.0);
    toast->ShowNoti("You got 500 coins", true);
    EXPECT_EQ(toast->txtNoti->text, "You got 500 coins");
    EXPECT_EQ(toast->txtNoti->color, toast->successColor);
    RealSeconds(1.0);  // 2 s after the first: the first one's hide must not fire
    EXPECT_TRUE(Showing());
    // The second toast is now 1.4 s old and still up; 0.2 s later, at 1.6 s, it must be gone. The
    // first one's hide would have fallen between 1.4 s and 1.6 s after its own start, before the
    // check at 2 s.
    RealSeconds(0.4);
    EXPECT_TRUE(Showing());
    RealSeconds(0.2);
    EXPECT_FALSE(Showing());
}

TEST_P(NotiPopupTest, TheMessageGrowsInAndDriftsUp) {
    engine::Time::set_time_scale(GetParam());
    toast->ShowNoti("Thank you!", true);
    engine::Transform* main = toast->main.get();
    EXPECT_FLOAT_EQ(main->local_scale().x, 0.6f);
    RealSeconds(0.3);
    EXPECT_FLOAT_EQ(main->local_scale().x, 1);
    RealSeconds(1.0);
    EXPECT_NEAR(engine::RectTransform::Of(main->game_object())->anchored_position().y, 100, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, NotiPopupTest, testing::Values(1.0f, 0.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is turned into a word.
                             return info.param == 0 ? "Paused" : "NormalSpeed";
                         });

// A plain TEST_F has no parameter, so GetParam() must not be called here or in the test below.
TEST_F(NotiPopupTest, OutfitReadsCharacterOffAndroid) {
    toast->ShowNoti("Try this outfit, outfit!", true);
    EXPECT_EQ(toast->txtNoti->text, "Try this character, character!");
}

TEST_F(NotiPopupTest, AdsNotAvailableIsAFailure) {
    toast->ShowAdsNotAvailable();
    EXPECT_EQ(toast->txtNoti->text, "Load failed! Please try again");
    EXPECT_EQ(toast->txtNoti->color, toast->failColor);
}

}  // namespace
