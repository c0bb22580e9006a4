/*
 * Checks the coin display: how its label counts towards a new balance, and how a burst of coins
 * flies to the icon and plays its sound. The balance is written either to the store before loading
 * home, which shows it directly, or through set_coin(), which starts a count. The flying coins
 * come from a limited set of idle ones that are used again after landing.
 */
#include "game/screens/panel_money.h"

#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::PanelMoney;

class PanelMoneyTest : public FlowTest {
public:
    PanelMoney& panel() { return *ui().PanelMoney; }

    /// The distinct values the label shows, frame by frame, after a write of `to`.
    std::vector<std::string> CountTo(int to) {
        // The label is read before each frame, so the step that set_coin() shows at once is the
        // first entry, and the starting balance is not in the list. Repeated values are collapsed;
        // the count has to finish within 200 frames.
        std::vector<std::string> shown;
        ui().set_coin(to);
        for (int i = 0; i < 200; ++i) {
            const std::string& text = panel().txtCoin->text;
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            Frames(1);
        }
        return shown;
    }
};

TEST_F(PanelMoneyTest, ShowsTheStoredBalanceAtStart) {
    store().SetInt("coin", 4321);
    LoadHome();
    EXPECT_EQ(panel().txtCoin->text, "4321");
}

// A distance of 500 is counted in hundreds, 50 or 15 in tens, and 7 in ones. From 0 to 15 the tens
// run past the target to 20, and the last step then lands on exactly 15.
TEST_F(PanelMoneyTest, CountsInStepsChosenByTheDistance) {
    struct Case {
        int from, to;
        std::vector<std::string> want;
    };
    const Case kCases[] = {
        {1234, 1734, {"1334", "1434", "1534", "1634", "1734"}},
        {0, 15, {"10", "20", "15"}},
        {20, 27, {"21", "22", "23", "24", "25", "26", "27"}},
        {300, 250, {"290", "280", "270", "260", "250"}},
    };
    for (const Case& c : kCases) {
        store().SetInt("coin", c.from);
        LoadHome();
        EXPECT_EQ(CountTo(c.to), c.want) << c.from << " -> " << c.to;
    }
}

// A distance of 4000 uses steps of 200, and 4000 / 200 gives the 20 values from 9800 down to 6000.
TEST_F(PanelMoneyTest, SpendingFourThousandOfTenCountsDownInTwentySteps) {
    store().SetInt("coin", 10000);
    LoadHome();
    std::vector<std::string> shown = CountTo(6000);
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown.front(), "9800");
    EXPECT_EQ(shown.back(), "6000");
}

TEST_F(PanelMoneyTest, TheCountPausesWithTheGame) {
    engine::Time::set_time_scale(0);
    ui().set_coin(500);
    RealSeconds(1);
    // The first step of 100 is shown at the write itself; the remaining four wait for game time to
    // run again.
    EXPECT_EQ(panel().txtCoin->text, "100");
    engine::Time::set_time_scale(1);
    RealSeconds(1);
    EXPECT_EQ(panel().txtCoin->text, "500");
}

// A burst takes half of the idle coins, rounded up. With 5 idle, 3 would fly and leave 2, and a
// second burst would take 1 of those.
TEST_F(PanelMoneyTest, ABurstFliesTheLargerHalfOfTheIdleCoins) {
    const std::size_t idle = panel().idle_coin_count();
    ASSERT_EQ(idle, static_cast<std::size_t>(panel().maxClone));
    const engine::Vec3 from = ui().HomePopup->btn_video_coin->position();
    panel().Effect(from, 0.7f);
    RealSeconds(0.21);
    const std::size_t first = (idle + 1) / 2;
    EXPECT_EQ(panel().idle_coin_count(), idle - first);
    panel().Effect(from, 0.7f);
    RealSeconds(0.21);
    const std::size_t left = idle - first;
    EXPECT_EQ(panel().idle_coin_count(), left - (left + 1) / 2);
    RealSeconds(2);
    EXPECT_EQ(panel().idle_coin_count(), idle);
}

TEST_F(PanelMoneyTest, FlyingCoinsEndAtTheIcon) {
    const engine::Vec3 from = ui().HomePopup->btn_countdown_coin->position();
    panel().Effect(from, 0.7f);
    RealSeconds(0.21);
    // These pointers are used again after the flight, which relies on landed coins being switched
    // off and not destroyed.
    std::vector<engine::GameObject*> flying;
    for (engine::Transform* child : panel().transform()->children()) {
        if (child->game_object()->active_self() && child->game_object()->name() == "coin_fly") {
            flying.push_back(child->game_object());
        }
    }
    ASSERT_FALSE(flying.empty());
    EXPECT_NEAR(flying[0]->transform()->local_scale().x, 0.7f, 1e-4f);
    RealSeconds(0.2 + panel().maxDuration * 0.5);
    for (auto* coin : flying) EXPECT_TRUE(coin->active_self());
    RealSeconds(panel().maxDuration);
    for (auto* coin : flying) EXPECT_FALSE(coin->active_self());
}

// The rewards start 0, 0.3 and 0.7 s after the first one. The second is silent, while the third
// plays its sound at once.
TEST_F(PanelMoneyTest, TwoRewardsCloseTogetherPlayTheCoinSoundOnce) {
    RealSeconds(1);
    const engine::Vec3 from = ui().HomePopup->btn_video_coin->position();
    panel().Effect(from, 0.7f);
    RealSeconds(0.3);
    panel().Effect(from, 0.7f);
    RealSeconds(0.1);
    EXPECT_EQ(Plays("coin"), 1);
    RealSeconds(0.3);
    panel().Effect(from, 0.7f);
    EXPECT_EQ(Plays("coin"), 2);
}

TEST_F(PanelMoneyTest, TextIsWhiteOverMenusAndBlackOverALevel) {
    panel().ChangeColorText(false);
    EXPECT_EQ(panel().txtCoin->color, panel().black);
    panel().ChangeColorText(true);
    EXPECT_EQ(panel().txtCoin->color, panel().white);
}

}  // namespace
