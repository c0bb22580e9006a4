/*
 * Drives the daily reward calendar through the home screen, first opened by hand and then by its
 * own timer. A day number picks one of seven rewards, and a claim, plain or doubled by a video,
 * pays coins, stores the day as claimed and closes the popup shortly after. The tests that open it
 * by hand first mark today as claimed, since the calendar would otherwise open by itself. The
 * opener tests leave that mark out and move the device's clock or restart the engine.
 */
#include "game/progression/daily_reward.h"

#include <string>

#include "engine/ui/rect_transform.h"
#include "game/progression/daily_reward_opener.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/level_popup.h"
#include "game/run/setting_popup.h"
#include "game/screens/quit_prompt.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::DailyReward;

class DailyRewardTest : public FlowTest {
public:
    // The search includes inactive objects because a closed calendar is an inactive one. The
    // lookup is repeated on each call, so it stays right after a scene load or a restart.
    DailyReward& popup() {
        auto* found = engine::FindObjectOfType<DailyReward>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    bool IsOpen() { return popup().game_object()->active_self(); }
    // The day in the path counts from 1, whereas btns, txt_coin and rewards are indexed from 0:
    // day 5 is day_5 here and btns[4] there.
    std::string DayButton(int day) {
        return "/Canvas/daily_reward/main/window/days/day_" + std::to_string(day);
    }
    /// Keeps the calendar from opening by itself while a test opens it by hand.
    void ClaimTodayAlready() { store().SetInt("day_claimed", ui().day_count_from_install()); }
};

TEST_F(DailyRewardTest, TheWeekRepeatsWithTodayHighlightedAndEarlierDaysClosed) {
    struct Case {
        int day;
        int today;
        int coins;
    };
    // The slot is (day - 1) % 7: day 8 gives 0 and pays 2000 like day 1, and day 14 gives 6 and
    // pays 12000 like day 7.
    const Case kCases[] = {
        {.day = 1, .today = 0, .coins = 2000},  {.day = 3, .today = 2, .coins = 7000},
        {.day = 7, .today = 6, .coins = 12000}, {.day = 8, .today = 0, .coins = 2000},
        {.day = 14, .today = 6, .coins = 12000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.day);
        LoadHome();
        ClaimTodayAlready();
        // A balance other than zero shows that the claim adds to it: day 1 ends at 2100.
        store().SetInt("coin", 100);
        DailyReward& calendar = popup();
        calendar.Show(c.day);
        Frames(1);
        ASSERT_TRUE(IsOpen());
        EXPECT_EQ(calendar.today_index(), c.today);

        engine::Transform* mark = calendar.highlight.get();
        EXPECT_EQ(mark->parent(), calendar.btns[c.today]->transform());
        EXPECT_EQ(mark->GetSiblingIndex(), 0);
        EXPECT_EQ(mark->game_object()->GetComponent<engine::RectTransform>()->anchored_position(),
                  engine::Vec2(0));
        for (int i = 0; i < DailyReward::kDays; ++i) {
            // Later days stay tappable because a tap on them answers with the "next day" message.
            // For day 3, buttons 0 and 1 are closed and 2 to 6 are open.
            EXPECT_EQ(calendar.btns[i]->interactable, i >= c.today) << i;
            for (auto* text : calendar.txt_coin[i]->game_object()->GetComponentsInChildren<engine::Text>(true))
                EXPECT_EQ(text->text, std::to_string(DailyReward::rewards[i])) << i;
        }

        Tap("DailyReward.btn_claim");
        SettleCoins();
        EXPECT_EQ(ui().coin(), 100 + c.coins);
        EXPECT_EQ(ui().day_claimed(), c.day);
        EXPECT_EQ(ui().PanelMoney->txtCoin->text, std::to_string(100 + c.coins));
        EXPECT_FALSE(IsOpen());
    }
}

TEST_F(DailyRewardTest, OnlyALaterDayTellsThePlayerToWait) {
    ClaimTodayAlready();
    popup().Show(3);
    Frames(1);
    Tap(DayButton(5));
    EXPECT_EQ(Toast(), "The next day's reward");
    EXPECT_EQ(ui().NotiPopup->txtNoti->color, ui().NotiPopup->failColor);

    // Lets the message from day 5 disappear, or the checks for an empty toast below would read the
    // old text.
    RealSeconds(2);
    for (int day : {1, 2, 3}) {
        Tap(DayButton(day));
        EXPECT_EQ(Toast(), "") << day;
    }
    // Today's own button was among those tapped, so this also shows that it does not claim; only
    // the claim buttons do.
    EXPECT_EQ(ui().coin(), 0);
    EXPECT_TRUE(IsOpen());
}

TEST_F(DailyRewardTest, ASecondClaimGrantsNothing) {
    auto& ads = InstallAds();
    ClaimTodayAlready();
    const std::size_t idle = ui().PanelMoney->idle_coin_count();
    popup().Show(2);
    popup().Claim();
    // The calendar stays open for a moment after a claim: still there at 0.1 s, gone by 0.25 s.
    // The extra claims below fall into that gap, where they must neither pay again nor start a
    // video.
    RealSeconds(0.1);
    EXPECT_TRUE(IsOpen());
    popup().Claim();
    popup().ClaimX2();
    RealSeconds(0.15);
    EXPECT_FALSE(IsOpen());
    EXPECT_LT(ui().PanelMoney->idle_coin_count(), idle);  // the coins fly in
    SettleCoins();
    EXPECT_EQ(ui().coin(), 3000);
    EXPECT_EQ(ads.videos, 0);
}

TEST_F(DailyRewardTest, TheDoubleClaimWatchesAVideoAndGrantsTwiceTodaysCoinsOnce) {
    auto& ads = InstallAds();
    ClaimTodayAlready();
    popup().Show(4);
    Frames(1);
    Tap("DailyReward.btn_claimx2");
    Tap("DailyReward.btn_claimx2");
    // The second tap and this plain claim both follow a doubled claim. If either counted, the
    // total would pass 10000 or a second video would be recorded.
    popup().Claim();
    SettleCoins();
    EXPECT_EQ(ui().coin(), 2 * 5000);
    EXPECT_EQ(ui().day_claimed(), 4);
    EXPECT_EQ(ads.videos, 1);
    ASSERT_EQ(ads.placements.size(), 1u);
    EXPECT_EQ(ads.placements[0], "video_home");
    EXPECT_FALSE(IsOpen());
}

TEST_F(DailyRewardTest, AFailedVideoLeavesTheClaimOpen) {
    struct Case {
        const char* name;
        bool with_ads;
    };
    for (const Case c : {Case{"no ad facade", false}, Case{"video fails", true}}) {
        SCOPED_TRACE(c.name);
        LoadHome();
        // The case without ads comes first in the list, before any facade has been installed.
        if (c.with_ads) InstallAds().video_succeeds = false;
        ClaimTodayAlready();
        // The case before ends with 2000 coins, so the balance is reset for the check at the end.
        store().SetInt("coin", 0);
        popup().Show(1);
        popup().ClaimX2();
        Frames(1);
        EXPECT_EQ(Toast(), "Try again!");
        RealSeconds(0.5);
        EXPECT_TRUE(IsOpen());
        // The flag must stay false after a failed video, because the plain claim that follows
        // still has to pay the 2000.
        EXPECT_FALSE(popup().claimed);
        popup().Claim();
        SettleCoins();
        EXPECT_EQ(ui().coin(), 2000);
    }
}

TEST_F(DailyRewardTest, ADayBelowOneShowsDayOne) {
    ClaimTodayAlready();
    // Show takes its day as std::any, so the list also covers an empty one, which falls back to
    // day 1 just as 0 and -6 do.
    for (const std::any& data : {std::any(0), std::any(-6), std::any()}) {
        popup().Show(data);
        EXPECT_EQ(popup().day(), 1);
        EXPECT_EQ(popup().highlight->parent(), popup().btns[0]->transform());
    }
}

// The calendar opening by itself on the home screen.
class DailyRewardOpenerTest : public DailyRewardTest {
public:
    /// A new day on the device's calendar, then the home scene again.
    void NextDay() {
        device().now.day += 1;
        LoadHome();
    }
};

TEST_F(DailyRewardOpenerTest, OpensOnTheInstallDayOnceTheHomeScreenHasSettled) {
    // LoadHome has run 1.1 s of the 1.5 s.
    EXPECT_FALSE(IsOpen());
    // Brings the total to 1.6 s, just past the 1.5 s wait.
    RealSeconds(0.5);
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(popup().day(), 1);
    EXPECT_EQ(popup().highlight->parent(), popup().btns[0]->transform());
}

TEST_F(DailyRewardOpenerTest, WaitsWhileAnotherScreenIsOpen) {
    ui().ShowSetting();
    RealSeconds(5);
    EXPECT_FALSE(IsOpen());
    ui().SettingPopup->Hide();
    // Closing the other screen starts the wait from zero: 1.4 s is too short even after the 5 s
    // spent behind the settings, and 0.2 s more passes 1.5 s.
    RealSeconds(1.4);
    EXPECT_FALSE(IsOpen());
    RealSeconds(0.2);
    EXPECT_TRUE(IsOpen());

    // The desktop "Quit?" question counts as a screen too.
    NextDay();
    // A new day is needed before each further part, since the calendar opens by itself only once
    // per day in a process.
    auto* quit = engine::FindObjectOfType<game::QuitPrompt>();
    ASSERT_NE(quit, nullptr);
    quit->Ask();
    RealSeconds(5);
    EXPECT_FALSE(IsOpen());
    quit->No();
    RealSeconds(1.6);
    EXPECT_TRUE(IsOpen());

    // Not while the home screen is away either (the level list replaces it).
    NextDay();
    Tap("btn_play");
    RealSeconds(5);
    EXPECT_FALSE(IsOpen());
    ui().LevelPopup->Hide();
    RealSeconds(1.6);
    EXPECT_TRUE(IsOpen());
    // Two calls of NextDay after the install day make this day 3.
    EXPECT_EQ(popup().day(), 3);
}

TEST_F(DailyRewardOpenerTest, OpensOncePerDay) {
    RealSeconds(0.5);
    ASSERT_TRUE(IsOpen());
    Tap("DailyReward.btn_claim");
    SettleCoins();
    EXPECT_EQ(ui().coin(), 2000);

    // Back to the menu on the same day: claimed, so no calendar.
    LoadHome();
    RealSeconds(5);
    EXPECT_FALSE(IsOpen());

    // The next day opens once; closed without a claim it stays closed for this process ...
    NextDay();
    RealSeconds(0.5);
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(popup().day(), 2);
    // Hiding leaves the day unclaimed, so what keeps the calendar closed after the next load is
    // that it has already opened today, not a stored claim.
    popup().Hide();
    LoadHome();
    RealSeconds(5);
    EXPECT_FALSE(IsOpen());

    // ... and opens again in a new process, since the day's coins are still there.
    RestartEngine();
    // The clock is set again after the restart, to the day after the install day, so that the
    // calendar offers day 2 and its 3000 coins.
    device().now.day = 2;
    LoadHome();
    RealSeconds(0.5);
    ASSERT_TRUE(IsOpen());
    Tap("DailyReward.btn_claim");
    SettleCoins();
    EXPECT_EQ(ui().coin(), 2000 + 3000);
}

}  // namespace
