/*
 * Checks the home screen's coin offers, its way into the level list and its banner request. The
 * free-coin timer compares real time since startup with the time of the last grant, so the timer
 * tests wait up to an absolute second, which absorbs the time already spent on start-up and
 * settling. Video rewards go through the fake ad facade, which answers within the call.
 */
#include "game/screens/home_popup.h"

#include <set>

#include "game/screens/level_popup.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::HomePopup;

class HomePopupTest : public FlowTest {
public:
    HomePopup& home() { return *ui().HomePopup; }
    std::string Label() { return home().txt_free_coin->text; }
    /// Long waits in quarter-second frames.
    void Wait(double seconds) { engine().RunSeconds(seconds, 0.25); }
};

TEST_F(HomePopupTest, TheFreeCoinLabelCountsDownFromFiveMinutes) {
    const std::string first = Label();
    EXPECT_TRUE(first == "FREE COIN 05:00" || first == "FREE COIN 04:59") << first;
    // About a minute after the start some 3:58 remain, so the first 13 characters are compared and
    // the seconds left open.
    Wait(60);
    EXPECT_EQ(Label().substr(0, 13), "FREE COIN 03:") << Label();
    Wait(240);
    EXPECT_EQ(Label(), "GET NOW");
}

TEST_F(HomePopupTest, AnEarlyPressShowsTheWait) {
    // With no grant yet the wait counts from zero: 300 - 225 = 75 s, shown as 01:15.
    Wait(225 - engine::Time::realtime_since_startup());
    home().CoundownCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "Please wait 01:15");
    SettleCoins();
    EXPECT_EQ(ui().coin(), 0);
}

TEST_F(HomePopupTest, EachGrantWaitsAMinuteLonger) {
    // Ten seconds past the first 300, so the press pays and the next wait becomes 360 s.
    Wait(310 - engine::Time::realtime_since_startup());
    home().CoundownCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "You got 200 coins");
    EXPECT_EQ(Label(), "FREE COIN 06:00");
    EXPECT_EQ(home().free_coin_duration, 360);
    EXPECT_EQ(HomePopup::last_free_coin_time, 310);
    SettleCoins();
    EXPECT_EQ(ui().coin(), 200);

    // The second grant falls due at 310 + 360 = 670, so one second is left here; 1.1 s later the
    // press pays.
    Wait(669 - engine::Time::realtime_since_startup());
    home().CoundownCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "Please wait 00:01");
    Wait(1.1);
    home().CoundownCoin();
    SettleCoins();
    EXPECT_EQ(ui().coin(), 400);
    EXPECT_EQ(home().free_coin_duration, 420);
}

TEST_F(HomePopupTest, AReturnToTheMenuCountsFiveMinutesFromTheLastGrant) {
    Wait(310 - engine::Time::realtime_since_startup());
    home().CoundownCoin();
    LoadHome();
    EXPECT_EQ(home().free_coin_duration, 300);
    // The last grant time outlives the reload while the duration returns to 300. LoadHome() takes
    // about 1.1 s, which counts as one whole second.
    EXPECT_EQ(home().RemainingFreeCoinSeconds(), 300 - 1);
}

TEST_F(HomePopupTest, TheVideoRewardIsAWholeHundredFromTwoToTenHundred) {
    auto& ads = InstallAds();
    std::set<int> amounts;
    for (int i = 0; i < 40; ++i) {
        const int before = ui().coin();
        home().VideoCoin();
        // Read without settling, so the total must already include the full reward.
        const int got = ui().coin() - before;
        EXPECT_EQ(got % 100, 0) << got;
        EXPECT_GE(got, 200);
        EXPECT_LE(got, 1000);
        Frames(1);
        EXPECT_EQ(Toast(), "You got " + std::to_string(got) + " coins");
        amounts.insert(got);
    }
    EXPECT_EQ(ads.videos, 40);
    // A draw, not a fixed amount.
    EXPECT_GT(amounts.size(), 3u);

    ads.video_succeeds = false;
    const int before = ui().coin();
    home().VideoCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "Try again!");
    SettleCoins();
    EXPECT_EQ(ui().coin(), before);
}

TEST_F(HomePopupTest, PlayOpensTheLevelList) {
    Tap("btn_play");
    RealSeconds(0.3);
    EXPECT_FALSE(home().game_object()->active_self());
    EXPECT_TRUE(ui().LevelPopup->game_object()->active_self());
}

TEST_F(HomePopupTest, TheHomeScreenAsksForTheBanner) {
    InstallAds();
    // The home screen is already open and may have asked before, hence the difference and the
    // Hide() ahead of Show().
    const int before = BannerShows();
    home().Hide();
    home().Show();
    Frames(1);
    EXPECT_EQ(BannerShows(), before + 1);
}

}  // namespace
