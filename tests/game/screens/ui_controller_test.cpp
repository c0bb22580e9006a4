/*
 * Checks the controller behind the home scene: that a single instance stays registered, how the
 * notice dots are counted, when an interstitial is requested, how a replay clears and rebuilds the
 * run, and when the rating prompt opens. State is written to the store, the controller or static
 * members, then the home scene is loaded or UpdateNotify is called, and the result is read after a
 * measured wait. Order matters: each load brings a new controller, so a popup assigned to the old
 * one has to be assigned again, while static members carry on.
 */
#include "game/screens/ui_controller.h"

#include "engine/input/input.h"
#include "game/run/stickman.h"
#include "game/screens/complete_popup.h"
#include "game/screens/level_popup.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::UIController;

class UIControllerTest : public FlowTest {
public:
    // Looks through inactive children too, so the count of a hidden dot can be read. A dot without
    // a text gives an empty string.
    std::string DotText(const engine::Ref<engine::GameObject>& dot) {
        auto* text = dot->GetComponentInChildren<engine::Text>(true);
        return text ? text->text : "";
    }

    void TapScreen() {
        engine::Input::InjectPointerDown(engine::Vec2(640, 700));
        engine::Input::InjectPointerUp(engine::Vec2(640, 700));
    }
};

TEST_F(UIControllerTest, RegistersItselfAndKeepsTheFirstOfTwo) {
    UIController* first = &ui();
    // A Ref turns false once its object is destroyed, which is how the test sees the second
    // controller go; a plain pointer could not show it.
    engine::Ref<engine::GameObject> second = engine().world().CreateGameObject("second_controller");
    second->AddComponent<UIController>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(UIController::instace.get(), first);
}

TEST_F(UIControllerTest, VehicleDotCountsAffordableUnownedVehiclesAndHidesTheHeroDot) {
    // Vehicles 1 and 2 cost 2000 and 2500; the cheapest hero costs 3000.
    store().SetInt("coin", 2500);
    LoadHome();
    EXPECT_TRUE(ui().vehicle_noti->active_self());
    EXPECT_EQ(DotText(ui().vehicle_noti), "2");
    EXPECT_FALSE(ui().hero_noti->active_self());

    ui().set_vehicle_owened(game::vehicle::bed, true);
    ui().UpdateNotify();
    EXPECT_EQ(DotText(ui().vehicle_noti), "1");
    ui().set_coin(6000);
    ui().UpdateNotify();
    EXPECT_TRUE(ui().hero_noti->active_self());
    EXPECT_EQ(DotText(ui().hero_noti), "3");
}

TEST_F(UIControllerTest, AMissionAtItsTargetCountsTowardTheMissionDot) {
    auto& slots = UIController::mission_pref->progresses;
    const game::MissionData& missions = *ui().MissionData;
    ui().UpdateNotify();
    EXPECT_FALSE(ui().mission_noti->active_self());

    // One mission exactly at its target and one a single step short: a count of 1 shows that
    // reaching the target is enough and that being close is not.
    slots[0].current = missions.MissionOf(slots[0])->target;
    slots[1].current = missions.MissionOf(slots[1])->target - 1;
    ui().UpdateNotify();
    EXPECT_TRUE(ui().mission_noti->active_self());
    EXPECT_EQ(DotText(ui().mission_noti), "1");

    auto& goals = UIController::achievement_pref->progresses;
    // The goal's own index selects the entry in missions1; the slot number 3 need not be the same.
    goals[3].current = ui().AchievementData->missions1[goals[3].index].target;
    ui().UpdateNotify();
    EXPECT_TRUE(ui().achieve_noti->active_self());
    EXPECT_EQ(DotText(ui().achieve_noti), "1");
}

TEST_F(UIControllerTest, NoticeDotsWaitOneSecondAfterStart) {
    store().SetInt("coin", 2500);
    LoadScene(static_cast<int>(game::SceneEnum::Home));
    Frames(1);
    EXPECT_FALSE(ui().vehicle_noti->active_self());
    RealSeconds(1.05);
    EXPECT_TRUE(ui().vehicle_noti->active_self());
}

TEST_F(UIControllerTest, TheFirstStartOfADayOffersTheDailySpin) {
    EXPECT_TRUE(ui().spin_noti->active_self());
    EXPECT_TRUE(ui().can_daily_spin());
    EXPECT_EQ(ui().login_day(), device().Now().day);
    // The spin is used up and the home scene loaded again on the same day, which must not grant
    // another.
    ui().set_can_daily_spin(false);
    LoadHome();
    EXPECT_FALSE(ui().spin_noti->active_self());
}

TEST_F(UIControllerTest, ThirtySecondsWithoutATapRequestOneInterstitial) {
    auto& ads = InstallAds();
    // Loading the home scene has already used some time, so the count is set to zero to make the
    // waits below exact.
    ui().time_not_interactive_to_screen = 0;
    RealSeconds(29.9);
    EXPECT_EQ(ads.interstitials, 0);
    RealSeconds(0.2);
    EXPECT_EQ(ads.interstitials, 1);
    // The count starts again after a request: the waits add up to 29.9 + 0.2 + 29.7 = 59.8 s here,
    // still one request, and the last 0.4 s takes them past 60 s for the second.
    RealSeconds(29.7);
    EXPECT_EQ(ads.interstitials, 1);
    // Real time: a paused game still counts.
    engine::Time::set_time_scale(0);
    RealSeconds(0.4);
    EXPECT_EQ(ads.interstitials, 2);
}

TEST_F(UIControllerTest, ATapAtTwentyNineSecondsRestartsTheCount) {
    auto& ads = InstallAds();
    ui().time_not_interactive_to_screen = 0;
    RealSeconds(29);
    TapScreen();
    Frames(1);
    // Without the tap the total would be 58.5 s, long past the limit. Counted from the tap it is
    // 29.5 s, and one more second gives the single request.
    RealSeconds(29.5);
    EXPECT_EQ(ads.interstitials, 0);
    RealSeconds(1);
    EXPECT_EQ(ads.interstitials, 1);
}

TEST_F(UIControllerTest, ReplayEmptiesThePoolOneChildPerFrame) {
    auto& ads = InstallAds();
    for (int i = 0; i < 5; ++i)
        engine().world().CreateGameObject("debris_" + std::to_string(i), ui().pool.get());
    const int plays = ui().level_count_play();
    // Slow motion is switched on so that the test can see Replay put the time scale back to 1.
    engine::Time::set_time_scale(0.3f);
    ui().Replay();
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
    int frames = 0;
    while (ui().level_count_play() == plays && frames < 20) {
        Frames(1);
        ++frames;
        // Of the five children three are left after the first frame, then 2, 1 and 0. The pool is
        // empty after frame 4, and the play is counted in frame 5, so the new run waits for an
        // empty pool.
        EXPECT_EQ(ui().pool->child_count(), std::max(0, 4 - frames)) << "after frame " << frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(ui().level_count_play(), plays + 1);
}

TEST_F(UIControllerTest, ReplayRemovesTheFigureAndRebuildsTheRun) {
    ui().LevelPopup->SpawnLevel();
    RealSeconds(0.5);
    engine::Ref<game::Stickman> old_figure = game::Stickman::instance;
    ASSERT_TRUE(old_figure);
    ui().Replay();
    RealSeconds(0.5);
    EXPECT_FALSE(old_figure);
    ASSERT_TRUE(game::Stickman::instance);
    EXPECT_EQ(ui().pool->child_count(), 1);
    EXPECT_EQ(ui().level_count_play(), 2);
}

TEST_F(UIControllerTest, ASecondReplayBeforeTheRunIsRebuiltSetsUpNoSecondRun) {
    // The results screen takes 0.2 s to scale out, and the new level arrives 0.2 s after the
    // run container is empty: a second press in that time must not add a second level and
    // figure. A press after the run is rebuilt is an ordinary replay.
    struct Case {
        int frames_between;
        int runs;
    };
    // The first three gaps fall before the run is rebuilt, so both presses count as one play.
    // After 40 frames the run stands again, and the second press counts as another.
    const Case kCases[] = {{1, 1}, {6, 1}, {10, 1}, {40, 2}};
    for (const Case& c : kCases) {
        LoadHome();
        ui().LevelPopup->SpawnLevel();
        RealSeconds(0.5);
        const int plays = ui().level_count_play();
        ui().Replay();
        Frames(c.frames_between);
        ui().Replay();
        RealSeconds(1);
        EXPECT_EQ(ui().level_count_play(), plays + c.runs) << c.frames_between;
        int levels = 0;
        for (engine::Transform* child : ui().pool->children()) {
            if (child->game_object()->name().rfind("level_", 0) == 0) ++levels;
        }
        EXPECT_EQ(levels, 1) << c.frames_between;
        EXPECT_EQ(engine::FindObjectsOfType<game::Stickman>().size(), 1u) << c.frames_between;
    }
}

TEST_F(UIControllerTest, TheRatingPromptOpensAtMostOncePerProcess) {
    auto* prompt = engine().world().CreateGameObject("rating")->AddComponent<game::Popup>();
    engine::DontDestroyOnLoad(prompt->game_object());
    prompt->game_object()->SetActive(false);
    // Assigns the prompt after every load, because the controller it belongs to is new each time;
    // the prompt itself survives through DontDestroyOnLoad.
    auto load_with_prompt = [&] {
        LoadScene(static_cast<int>(game::SceneEnum::Home));
        ui().RatingPopup = prompt;
    };

    // Too early: two results screens only.
    game::CompletePopup::show_count = 2;
    ui().set_level_count_unlock(3);
    load_with_prompt();
    RealSeconds(1.5);
    EXPECT_FALSE(prompt->game_object()->active_self());

    game::CompletePopup::show_count = 3;
    load_with_prompt();
    // The prompt is due one second after the start: closed at 0.9 s, open at 1.1 s.
    RealSeconds(0.9);
    EXPECT_FALSE(prompt->game_object()->active_self());
    RealSeconds(0.2);
    EXPECT_TRUE(prompt->game_object()->active_self());
    EXPECT_TRUE(UIController::rate_showed);

    prompt->game_object()->SetActive(false);
    // All conditions still hold on this third load; the static rate_showed is what keeps the
    // prompt shut.
    load_with_prompt();
    RealSeconds(1.5);
    EXPECT_FALSE(prompt->game_object()->active_self());
}

TEST_F(UIControllerTest, TheRatingPromptNeedsThreeLevelsAndNoRatingYet) {
    auto* prompt = engine().world().CreateGameObject("rating")->AddComponent<game::Popup>();
    engine::DontDestroyOnLoad(prompt->game_object());
    prompt->game_object()->SetActive(false);
    game::CompletePopup::show_count = 5;
    struct Case {
        int unlocked;
        bool rated;
    };
    // Each case fails a single condition while the count of results screens is high enough: the
    // first has two levels unlocked instead of three, the second is already rated.
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        store().SetInt("level_count_unlock", c.unlocked);
        store().SetInt("rate_use", c.rated ? 1 : 0);
        LoadScene(static_cast<int>(game::SceneEnum::Home));
        ui().RatingPopup = prompt;
        RealSeconds(1.5);
        EXPECT_FALSE(prompt->game_object()->active_self()) << c.unlocked;
    }
    EXPECT_FALSE(UIController::rate_showed);
}

TEST_F(UIControllerTest, EntryPointsOfScreensNotBuiltYetDoNothing) {
    ui().ShowShopHero();
    ui().ShowShopVehicle();
    ui().ShowMisison();
    ui().ShowAchievement();
    ui().ShowSpin();
    Frames(1);
    EXPECT_TRUE(ui().HomePopup->game_object()->active_self());
}

TEST_F(UIControllerTest, EveryCoinWriteMakesThePanelCount) {
    ui().set_coin(750);
    SettleCoins();
    EXPECT_EQ(ui().PanelMoney->txtCoin->text, "750");
    // A negative balance is stored as 0, so the label and the stored value must both read zero.
    ui().set_coin(-50);
    SettleCoins();
    EXPECT_EQ(ui().PanelMoney->txtCoin->text, "0");
    EXPECT_EQ(ui().coin(), 0);
}

}  // namespace
