/*
 * Drives the results screen that closes a run, then the pause, win and lose screens, inside a live
 * game on the home scene. A test sets up the state the screen reads (a spawned Stickman, the
 * store, the UI controller), calls Show() or a button handler, lets frames or seconds pass, and
 * then reads labels, coin totals, the time scale or the active scene. Coin totals are read after
 * SettleCoins(), because the panel counts coins in over time. Tests that need ad answers or ad
 * counts install the fake facade before the call that makes the request.
 */
#include "game/screens/complete_popup.h"

#include "engine/tween/tween.h"

#include "game/progression/mission_string.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/run/time_scale_control.h"
#include "game/screens/level_popup.h"
#include "game/screens/lose_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/pause_popup.h"
#include "game/screens/win_popup.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::CompletePopup;

// One row: the five arguments of CoinsFor in their order, then the coins expected back. The inputs
// must stay float, because the last row depends on single-precision rounding: 0.45 + 0.13 + 1 +
// 0.42 is 2 on paper, yet 1 is wanted.
struct CoinCase {
    float damage;
    float air_time;
    int flips;
    float bone_breaking;
    int level_count_play;
    int want;
};

// The rows fit damage / divisor + air time / 10 + flips + bone breaking / 1000, with one
// truncation after the sum. Row one gives 1400 / 140 + 2.5 + 2 + 1.5 = 16; with one run set up the
// divisor is 70, so damage alone gives 20 and the total is 26.
TEST(CompletePopupCoins, FollowTheFormulaInSinglePrecision) {
    const CoinCase kCases[] = {
        // damage, air time, flips, bone breaking, runs set up, coins
        {1400, 25, 2, 1500, 5, 16},
        {1400, 25, 2, 1500, 1, 26},
        // The divisor steps: 70 up to 4 runs, 140 from 5, 210 from 10, 280 from 20, 350 from 50.
        {2100, 0, 0, 0, 4, 30},
        {2100, 0, 0, 0, 9, 15},
        {2100, 0, 0, 0, 10, 10},
        {2800, 0, 0, 0, 19, 13},
        {2800, 0, 0, 0, 20, 10},
        {3500, 0, 0, 0, 49, 12},
        {3500, 0, 0, 0, 50, 10},
        {3500, 0, 0, 0, 500, 10},
        // Truncated toward zero, never rounded.
        {139, 0, 0, 0, 5, 0},
        {1, 9.99f, 0, 0, 1, 1},
        // Sums that land on the other side of a whole number in double precision.
        {17.5f, 1.9f, 1, 560, 1, 2},
        {31.5f, 1.3f, 1, 420, 1, 1},
    };

    for (const CoinCase& c : kCases) {
        // A failed row does not stop the loop, so the message carries the inputs that identify it.
        EXPECT_EQ(CompletePopup::CoinsFor(c.damage, c.air_time, c.flips, c.bone_breaking,
                                          c.level_count_play),
                  c.want)
            << "damage " << c.damage << ", air " << c.air_time << ", flips " << c.flips
            << ", bones " << c.bone_breaking << ", n " << c.level_count_play;
    }
}

class CompletePopupTest : public FlowTest {
public:
    CompletePopup& results() { return *ui().CompletePopup; }

    /// A figure of the run with these figures.
    game::Stickman& Figure(float damage, float air_time = 0, int flips = 0, float bones = 0) {
        // The scores are written straight into the component, so a test can pick exact values
        // without playing a run. Call this before Show().
        engine::GameObject* object = Spawn("templates/stickman.json");
        auto* figure = object->GetComponent<game::Stickman>();
        figure->get_score = damage;
        figure->air_time_score = air_time;
        figure->flip_counter = flips;
        figure->break_bone_score = bones;
        return *figure;
    }
};

// With nothing unlocked the bonus stays at the floor of 100. With 20 levels it climbs by 100 a
// screen, and the fifth screen stops at 500 where another full step would give 520.
TEST_F(CompletePopupTest, VideoBonusGrowsWithLevelsBoughtBetweenAFloorAndACap) {
    struct Case {
        int level_count_unlock;
        std::vector<std::string> want;
    };
    const Case kCases[] = {
        {0, {"+100", "+100", "+100", "+100", "+100"}},
        {20, {"+120", "+220", "+320", "+420", "+500"}},
    };
    for (const Case& c : kCases) {
        // The expected texts count screens from a fresh home scene: the five openings of the first
        // case must not push up the second, which has to start at +120.
        LoadHome();
        ui().set_level_count_unlock(c.level_count_unlock);
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            results().Show();
            Frames(1);
            EXPECT_EQ(results().txt_coin_video->text, c.want[i])
                << "unlocked " << c.level_count_unlock << ", screen " << i + 1;
            results().Hide();
        }
    }
}

TEST_F(CompletePopupTest, ARunThatEqualsTheBestIsANewRecord) {
    struct Case {
        float damage;
        const char* title;
        bool particles;
    };
    // A tie is enough for a record, as the first row pins down. 1399.9 has to miss by its
    // fraction: rounding it up to 1400 would turn it into a tie.
    const Case kCases[] = {
        {1400, "NEW RECORD!", true},
        {1400.9f, "NEW RECORD!", true},
        {1399.9f, "RIDEDUZU COMPLETED", false},
        {5000, "NEW RECORD!", true},
    };
    for (const Case& c : kCases) {
        // Set again on each pass, so the comparison is with 1400 whatever the previous pass
        // recorded.
        ui().set_best_score(1400);
        // The screen has to take its score from the figure spawned last; reading the 1400 or
        // 1400.9 one from an earlier pass would make the third case a record.
        Figure(c.damage);
        results().Show();
        Frames(1);
        EXPECT_EQ(results().txt_label->text, c.title) << c.damage;
        EXPECT_EQ(results().new_record_par->active_self(), c.particles) << c.damage;
        results().Hide();
        // Hide() must switch the particles off, or a record's effect would still be on when the
        // screen next opens for an ordinary run.
        EXPECT_FALSE(results().new_record_par->active_self());
    }
}

TEST_F(CompletePopupTest, ShowsTheBreakdownAndAddsTheCoins) {
    store().SetInt("coin", 100);
    ui().set_level_count_play(5);
    // Fractions are dropped from the labels, but they still count towards the coins: 1400.7 / 140
    // + 2.54 + 2 + 1.5002 is about 16.05, so 16 coins join the 100 already in the store.
    Figure(1400.7f, 25.4f, 2, 1500.2f);
    results().Show();
    SettleCoins();
    EXPECT_EQ(results().txt_score->text, "1400");
    EXPECT_EQ(results().txt_damage_score->text, "1400");
    EXPECT_EQ(results().txt_air_time_score->text, "25");
    EXPECT_EQ(results().txt_flip_score->text, "2");
    EXPECT_EQ(results().txt_bone_breaking_score->text, "1500");
    EXPECT_EQ(results().txt_coin->text, "16");
    EXPECT_EQ(ui().coin(), 116);
    EXPECT_EQ(ui().PanelMoney->txtCoin->text, "116");
    EXPECT_EQ(CompletePopup::show_count, 1);
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
    EXPECT_EQ(Plays("completed"), 1);
}

TEST_F(CompletePopupTest, MissionLineShowsTheFirstCompletedMissionOrElseTheLast) {
    auto& slots = game::UIController::mission_pref->progresses;
    // Guards the index 2 used below. ASSERT ends the test here, where EXPECT would go on to read
    // past the end.
    ASSERT_GE(slots.size(), 3u);
    const game::MissionData& missions = *results().missionData;

    results().Show();
    // No mission is complete yet, so the line falls back to the last slot.
    const game::mission& last = *missions.MissionOf(slots.back());
    EXPECT_TRUE(results().missionObj->active_self());
    EXPECT_EQ(results().txt_mission_progress->text, "0/" + std::to_string(last.target));
    EXPECT_EQ(results().txt_mission_coin->text, std::to_string(last.reward));
    results().Hide();

    const game::mission& third = *missions.MissionOf(slots[2]);
    // Going 4 past the target completes the mission and also shows that the progress label is not
    // clamped: a target of 10 would read "14/10".
    slots[2].current = third.target + 4;
    results().Show();
    EXPECT_EQ(results().txt_mission_content->text,
              game::MissionString::GetContent(third.name, third.target, third.at_once));
    EXPECT_EQ(results().txt_mission_progress->text,
              std::to_string(third.target + 4) + "/" + std::to_string(third.target));
    EXPECT_EQ(results().txt_mission_coin->text, std::to_string(third.reward));
}

// Show() has to choose the replay button's state from the trial counters before it clears them,
// since the button is expected to reflect values that read 0 right afterwards.
TEST_F(CompletePopupTest, ATrialLastsOneRunAndBothTrialsHideReplay) {
    struct Case {
        int hero_try, vehicle_try;
        bool replay_shown;
    };
    // One running trial still leaves replay available; the button goes away when both counters are
    // above zero.
    const Case kCases[] = {{0, 0, true}, {3, 0, true}, {0, 5, true}, {3, 5, false}};
    for (const Case& c : kCases) {
        ui().set_hero_try(c.hero_try);
        ui().set_vehicle_try(c.vehicle_try);
        results().Show();
        EXPECT_EQ(results().btn_replay->active_self(), c.replay_shown)
            << c.hero_try << "/" << c.vehicle_try;
        EXPECT_EQ(ui().hero_try(), 0);
        EXPECT_EQ(ui().vehicle_try(), 0);
        results().Hide();
    }
}

TEST_F(CompletePopupTest, VideoBonusPaysOnSuccessAndToastsOnFailure) {
    auto& ads = InstallAds();
    results().Show();
    SettleCoins();
    // Taken after the run's own coins have settled, so the difference below is the video bonus
    // alone.
    const int before = ui().coin();
    results().AddCoin();
    SettleCoins();
    EXPECT_EQ(ui().coin(), before + results().coin_video);
    EXPECT_EQ(ads.placements.back(), "video_home");
    EXPECT_TRUE(results().game_object()->active_self());

    ads.video_succeeds = false;
    results().AddCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "Try again!");
    SettleCoins();
    // The expected total still holds a single bonus: the failed video adds nothing to what the
    // first one paid.
    EXPECT_EQ(ui().coin(), before + results().coin_video);
}

TEST_F(CompletePopupTest, ReplayAsksForTwoInterstitialsAndScalesOut) {
    auto& ads = InstallAds();
    results().Show();
    // Lets the opening finish before Replay() starts closing the screen.
    RealSeconds(0.5);
    results().Replay();
    EXPECT_EQ(ads.interstitials, 2);
    RealSeconds(0.5);
    EXPECT_FALSE(results().game_object()->active_self());
    // The same object is shown again later, so the closing animation must hand it back at full
    // scale.
    EXPECT_EQ(results().transform()->local_scale(), engine::Vec3(1));
}

TEST_F(CompletePopupTest, MenuReloadsTheSplashScene) {
    results().ToMenu();
    // The scene change is not expected to be complete when ToMenu() returns; two frames let it
    // take effect.
    Frames(2);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Splash));
}

TEST_F(CompletePopupTest, PauseFreezesTheGameAndTakesSlowMotionAway) {
    // Must exist before Show(), so that the pause screen has a control to disable.
    engine::GameObject* holder = engine().world().CreateGameObject("slow_motion");
    auto* slow = holder->AddComponent<game::TimeScaleControl>();
    game::PausePopup& pause = *ui().PausePopup;

    pause.Show();
    Frames(1);
    EXPECT_EQ(engine::Time::time_scale(), 0.0f);
    EXPECT_FALSE(slow->can_control);
    EXPECT_EQ(ui().PanelMoney->txtCoin->color, ui().PanelMoney->white);

    // Installed after the pause screen opened, so its counter starts at zero and holds just the
    // request made by Resume().
    auto& ads = InstallAds();
    pause.Resume();
    Frames(1);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_FALSE(pause.game_object()->active_self());
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
    EXPECT_TRUE(slow->can_control);
    EXPECT_EQ(ui().PanelMoney->txtCoin->color, ui().PanelMoney->black);
}

TEST_F(CompletePopupTest, PauseMenuRestoresNormalSpeedAndLeaves) {
    ui().PausePopup->Show();
    Frames(1);
    ui().PausePopup->ToMenu();
    // Checked before any frame runs: the speed must be back by the time ToMenu() returns, because
    // the time scale is global and a zero would follow the game into the next scene.
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
    Frames(2);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Splash));
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
}

TEST_F(CompletePopupTest, AFullRunShowsTheRecordsAsTheyWereBeforeIt) {
    ui().LevelPopup->SpawnLevel();
    ui().IngamePopup->Show();
    RealSeconds(1.5);
    ui().IngamePopup->BtnStartDown();
    RealSeconds(0.9);
    ui().IngamePopup->BtnStartUp();
    // Polls in half-second steps for up to 30 s, since the length of a simulated run is not fixed.
    // The assertion below tells a finished run from a timeout.
    for (int i = 0; i < 60 && !results().game_object()->active_self(); ++i) RealSeconds(0.5);
    ASSERT_TRUE(results().game_object()->active_self());

    // The run's bookkeeping comes after the screen opened: the mission line shows the progress
    // from before the run, while the saved record holds the run already.
    const auto& slots = game::UIController::mission_pref->progresses;
    const game::mission& last = *results().missionData->MissionOf(slots.back());
    EXPECT_EQ(results().txt_mission_progress->text, "0/" + std::to_string(last.target));
    EXPECT_EQ(results().txt_label->text, "NEW RECORD!");
    EXPECT_GT(ui().best_score(), 0);
    EXPECT_EQ(results().txt_score->text, std::to_string(ui().best_score()));
    SettleCoins();
    // The total can equal this run's payout because the test begins with no coins.
    EXPECT_EQ(ui().coin(), std::stoi(results().txt_coin->text));
    EXPECT_GT(ui().coin(), 0);
}

class SmallScreensTest : public FlowTest {
public:
    /// A screen template placed on the home canvas.
    template <class T>
    T& Place(const std::string& name) {
        // The home scene must be loaded, since its canvas becomes the parent of the new screen.
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::GameObject* object =
            Spawn("templates/screens/" + name + ".json", canvas->transform());
        // Starts hidden, so the test's own Show() is what opens the screen.
        object->SetActive(false);
        return *object->GetComponent<T>();
    }
};

TEST_F(SmallScreensTest, WinLeadsToTheMenuOnceAfterEightTenths) {
    auto& win = Place<game::WinPopup>("win_popup");
    // Clicks may have been played already, so the check below works on the increase.
    const int clicks = Plays("click");
    win.Show();
    Frames(1);
    EXPECT_GE(Plays("click"), clicks + 2);  // the opening click and its own
    win.GetBonus();  // does nothing: no scene change follows
    // Longer than the 0.8 s delay of Next(), so a scene change started by GetBonus() would have
    // shown by now.
    RealSeconds(1.0);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Home));
    auto& tweens = *engine::TweenManager::current();
    win.Next();
    // Counted after the first Next(), so its scheduled step is the baseline that the second call
    // must not raise.
    const std::size_t scheduled = tweens.active_count();
    win.Next();
    EXPECT_EQ(tweens.active_count(), scheduled) << "a second Next schedules nothing more";
    // Together with the 0.2 s below this brackets the delay: still home at 0.7 s, gone by 0.9 s.
    RealSeconds(0.7);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Home));
    RealSeconds(0.2);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Splash));
}

TEST_F(SmallScreensTest, LoseRetriesThroughTheSplashAfterATenth) {
    auto& lose = Place<game::LosePopup>("lose_popup");
    lose.Show();
    lose.Retry();
    // One frame is shorter than the tenth of a second, so the home scene must still be active;
    // 0.15 s more passes the delay.
    Frames(1);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Home));
    RealSeconds(0.15);
    EXPECT_EQ(engine().scenes().active_scene_index(), static_cast<int>(game::SceneEnum::Splash));
}

}  // namespace
