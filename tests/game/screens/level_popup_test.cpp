/*
 * Exercises the level list: its prices and locks, buying and trying levels, and the run that a
 * choice sets up. A test writes balances, ownership or trial state through store() and the ui()
 * setters, then opens the list or calls its methods directly. Spawning is delayed, so time has to
 * pass before a level can be found in the run container. Level numbers are zero-based in code and
 * object names, while the trial toast counts from one.
 */
#include "game/screens/level_popup.h"

#include "engine/render/tween_animation.h"
#include "engine/audio/audio_source.h"
#include "game/hazards/stick_vehicle.h"
#include "game/run/a_sound.h"
#include "game/run/camera_follow.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/home_popup.h"
#include "game/screens/panel_money.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::LevelPopup;

class LevelPopupTest : public FlowTest {
public:
    LevelPopup& levels() { return *ui().LevelPopup; }

    void OpenList() {
        ui().HomePopup->Play();
        RealSeconds(0.3);
    }

    // True when every tween under the lock is playing, so false means at least one stands still. A
    // lock without tweens is reported as a failure and gives false, because the loop alone would
    // let it pass as wiggling.
    bool Wiggles(int level) {
        auto anims =
            levels().level_locks[level]->GetComponentsInChildren<engine::TweenAnimation>(true);
        EXPECT_FALSE(anims.empty());
        for (auto* anim : anims) {
            if (!anim->is_playing()) return false;
        }
        return !anims.empty();
    }

    /// The name of the level instance the last spawn put into the run container (which also
    /// holds the run's effects).
    std::string SpawnedLevel() {
        std::string found;
        for (engine::Transform* child : ui().pool->children()) {
            const std::string& name = child->game_object()->name();
            // rfind with position 0 can match at the start only, which makes it a prefix test. A
            // later match overwrites an earlier one, and the result stays empty while the
            // container holds no level.
            if (name.rfind("level_", 0) == 0) found = name;
        }
        return found;
    }

    /// How many level instances the run container holds.
    int LevelsInPool() {
        int count = 0;
        for (engine::Transform* child : ui().pool->children()) {
            if (child->game_object()->name().rfind("level_", 0) == 0) ++count;
        }
        return count;
    }

    /// What a replay does between runs: the run container is emptied.
    void ClearRun() {
        // DestroyImmediate takes the child out of its parent before the next pass. With a deferred
        // destroy, child_count() would not drop inside the loop and it would never end.
        while (ui().pool->child_count() > 0)
            engine::DestroyImmediate(ui().pool->GetChild(0)->game_object());
    }
};

// The table is indexed by level, level 0 included, so prices[1] is 2500 and prices[3] is 4000. The
// list may show fewer labels than the 21 prices but not more, since want[i] is read for every
// label.
TEST_F(LevelPopupTest, PricesAreTheFixedTable) {
    const std::vector<int> want = {1500,  2500,  3000,  4000,  5000,  7000,  8000,
                                   10000, 12000, 14000, 15000, 15000, 16000, 17000,
                                   19000, 22000, 25000, 30000, 45000, 60000, 100000};
    EXPECT_EQ(LevelPopup::prices, want);
    OpenList();
    for (std::size_t i = 0; i < levels().level_prices.size(); ++i) {
        EXPECT_EQ(levels().level_prices[i]->text, std::to_string(want[i]));
    }
}

TEST_F(LevelPopupTest, TheListHasOneButtonPerLevelTemplate) {
    const std::size_t count = levels().level_templates.size();
    EXPECT_GE(count, 6u);
    EXPECT_EQ(levels().btn_levels.size(), count);
    EXPECT_EQ(levels().level_locks.size(), count);
    EXPECT_EQ(levels().btn_tries.size(), count);
    EXPECT_EQ(levels().level_prices.size(), count);
    OpenList();
    EXPECT_FALSE(levels().level_locks[0]->active_self());
    EXPECT_FALSE(levels().btn_tries[0]->game_object()->active_self());
    for (std::size_t i = 1; i < count; ++i) {
        EXPECT_TRUE(levels().level_locks[i]->active_self()) << i;
        EXPECT_TRUE(levels().btn_tries[i]->game_object()->active_self()) << i;
    }
}

// With the unlock count at 2 the offer is 1100, so a balance of 50 becomes 1150. The count is set
// before the list opens, and the failed second video must leave 1150 untouched.
TEST_F(LevelPopupTest, VideoCoinOfferGrowsWithLevelsBought) {
    auto& ads = InstallAds();
    store().SetInt("coin", 50);
    ui().set_level_count_unlock(2);
    OpenList();
    EXPECT_EQ(levels().txt_video_coin->text, "+1100");
    levels().VideoCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "You got 1100 coins");
    SettleCoins();
    EXPECT_EQ(ui().coin(), 1150);
    EXPECT_EQ(ads.placements, std::vector<std::string>{"video_home"});

    ads.video_succeeds = false;
    levels().VideoCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "Try again!");
    SettleCoins();
    EXPECT_EQ(ui().coin(), 1150);
}

// The balance equals the price of level 1, 2500, which is just enough, and falls short of the 3000
// for level 2, so the first lock wiggles and the next stays still.
TEST_F(LevelPopupTest, AnAffordableLockWigglesAndOffersThePurchase) {
    store().SetInt("coin", LevelPopup::prices[1]);
    OpenList();
    EXPECT_TRUE(Wiggles(1));
    EXPECT_FALSE(Wiggles(2));
    levels().btn_levels[1]->Press();
    RealSeconds(0.3);
    EXPECT_TRUE(levels().confirm->active_self());
    EXPECT_EQ(levels().confirm->transform()->local_scale(), engine::Vec3(1));
    EXPECT_EQ(Toast(), "");
}

// The other side of the boundary: 2499 coins against a price of 2500. The tap must neither open
// the confirmation nor change the balance.
TEST_F(LevelPopupTest, OneCoinShortTheLockIsStillAndATapSaysNotEnoughCoin) {
    store().SetInt("coin", LevelPopup::prices[1] - 1);
    OpenList();
    EXPECT_FALSE(Wiggles(1));
    EXPECT_EQ(levels().level_locks[1]->transform()->local_euler_angles(), engine::Vec3(0));
    levels().btn_levels[1]->Press();
    Frames(1);
    EXPECT_FALSE(levels().confirm->active_self());
    EXPECT_EQ(Toast(), "Not enough coin");
    EXPECT_EQ(ui().coin(), LevelPopup::prices[1] - 1);
}

// Level 3 costs 4000, so 10000 coins become 6000. Levels can be bought out of order: level 2 is
// still locked afterwards.
TEST_F(LevelPopupTest, BuyingLevelThreeSurvivesARestart) {
    store().SetInt("coin", 10000);
    OpenList();
    levels().SelectLevel(3);
    RealSeconds(0.3);
    levels().btn_confirm->Press();
    Frames(1);
    EXPECT_EQ(Toast(), "Unlock this level");
    EXPECT_FALSE(levels().confirm->active_self());
    EXPECT_FALSE(levels().level_locks[3]->active_self());
    SettleCoins();
    EXPECT_EQ(ui().coin(), 6000);
    EXPECT_EQ(ui().PanelMoney->txtCoin->text, "6000");
    EXPECT_EQ(ui().level_count_unlock(), 1);

    RestartEngine();
    LoadHome();
    EXPECT_EQ(ui().coin(), 6000);
    EXPECT_TRUE(ui().level_owened(3));
    OpenList();
    EXPECT_FALSE(levels().level_locks[3]->active_self());
    EXPECT_FALSE(levels().btn_tries[3]->game_object()->active_self());
    EXPECT_TRUE(levels().level_locks[2]->active_self());
    // An owned level plays at once.
    levels().btn_levels[3]->Press();
    RealSeconds(0.5);
    EXPECT_EQ(ui().level_use(), 3);
    EXPECT_EQ(SpawnedLevel(), "level_03");
    EXPECT_FALSE(levels().game_object()->active_self());
    EXPECT_TRUE(ui().IngamePopup->game_object()->active_self());
}

// A trial lends the level for one run without granting ownership. The first run is level_05, the
// next SpawnLevel() falls back to the saved choice, level 0, and both count as plays.
TEST_F(LevelPopupTest, ATrialPlaysTheLevelOnceThenTheOwnChoiceAgain) {
    auto& ads = InstallAds();
    OpenList();
    levels().btn_tries[5]->Press();
    Frames(1);
    EXPECT_EQ(Toast(), "Try level 6");
    EXPECT_EQ(ads.placements, std::vector<std::string>{"video_home"});
    // Zero means that no level trial is pending. It is already cleared one frame after the press,
    // ahead of the delayed spawn, so it cannot carry over into a later run.
    EXPECT_EQ(ui().level_try(), 0);
    RealSeconds(0.5);
    EXPECT_EQ(SpawnedLevel(), "level_05");
    EXPECT_FALSE(ui().level_owened(5));

    ClearRun();
    levels().SpawnLevel();
    RealSeconds(0.5);
    EXPECT_EQ(SpawnedLevel(), "level_00");
    EXPECT_EQ(ui().level_count_play(), 2);
}

TEST_F(LevelPopupTest, ASecondTapWhileTheListScalesOutSetsUpOneRun) {
    // The list takes 0.2 s to scale out and its buttons take taps until then.
    ui().set_level_owened(1, true);
    OpenList();
    levels().btn_levels[1]->Press();
    Frames(3);
    // Guards the test itself: if the list had already closed, the second press would prove
    // nothing.
    ASSERT_TRUE(levels().game_object()->active_self());
    levels().btn_levels[1]->Press();
    RealSeconds(0.5);
    EXPECT_EQ(ui().level_count_play(), 1);
    EXPECT_EQ(LevelsInPool(), 1);
    EXPECT_EQ(engine::FindObjectsOfType<game::Stickman>().size(), 1u);
}

TEST_F(LevelPopupTest, AFailedTrialVideoChangesNothing) {
    auto& ads = InstallAds();
    ads.video_succeeds = false;
    OpenList();
    levels().TryLevel(4);
    Frames(1);
    EXPECT_EQ(Toast(), "Try again!");
    // Waits as long as the successful trial does, so a level missing here is absent and not just
    // late.
    RealSeconds(0.5);
    EXPECT_EQ(SpawnedLevel(), "");
    EXPECT_EQ(ui().level_count_play(), 0);
    EXPECT_TRUE(levels().game_object()->active_self());
}

// Shows the order in which SpawnLevel() picks a level: a pending level trial first, then level 0
// if a hero or vehicle trial is set, otherwise the saved choice. With hero trial 3, level trial 4
// and saved level 2 the result is level_04; without the level trial it is level_00.
TEST_F(LevelPopupTest, AHeroOrVehicleTrialPlaysLevelZeroUnlessALevelTrialIsPending) {
    struct Case {
        int hero_try, vehicle_try, level_try;
        const char* want;
    };
    const Case kCases[] = {
        {0, 0, 0, "level_02"},
        {3, 0, 0, "level_00"},
        {0, 4, 0, "level_00"},
        {3, 0, 4, "level_04"},
    };
    ui().set_level_owened(2, true);
    for (const Case& c : kCases) {
        ClearRun();
        ui().set_level_use(2);
        ui().set_hero_try(c.hero_try);
        ui().set_vehicle_try(c.vehicle_try);
        ui().set_level_try(c.level_try);
        levels().SpawnLevel();
        RealSeconds(0.5);
        EXPECT_EQ(SpawnedLevel(), c.want)
            << c.hero_try << "/" << c.vehicle_try << "/" << c.level_try;
        EXPECT_EQ(ui().level_try(), 0);
        ui().set_vehicle_try(0);
    }
}

TEST_F(LevelPopupTest, SpawningSetsUpTheRunAfterAFifthOfASecond) {
    auto* mission_panel =
        engine().world().CreateGameObject("mission_panel")->AddComponent<game::Popup>();
    mission_panel->game_object()->SetActive(false);
    ui().MissionIngamePopup = mission_panel;

    // The play is counted at once, but the level appears after 0.2 s: absent at 0.1 s, present at
    // 0.3 s. The mission panel comes later still, closed at 0.3 s and open by 2.3 s.
    levels().SpawnLevel();
    EXPECT_EQ(ui().level_count_play(), 1);
    RealSeconds(0.1);
    EXPECT_EQ(SpawnedLevel(), "");
    RealSeconds(0.2);
    EXPECT_EQ(SpawnedLevel(), "level_00");
    EXPECT_TRUE(game::CameraFollow::instance->enabled());
    EXPECT_EQ(ui().PanelMoney->txtCoin->color, ui().PanelMoney->black);
    ASSERT_TRUE(levels().stick_spawned);
    EXPECT_TRUE(game::Stickman::instance);
    EXPECT_FALSE(mission_panel->game_object()->active_self());
    RealSeconds(2);
    EXPECT_TRUE(mission_panel->game_object()->active_self());
}

TEST_F(LevelPopupTest, VehiclesStartAboveTheMarkerBikesHigher) {
    struct Case {
        int vehicle;
        float lift;
    };
    const Case kCases[] = {{static_cast<int>(game::vehicle::motobike), 10},
                           {static_cast<int>(game::vehicle::bike), 10},
                           {static_cast<int>(game::vehicle::chair), 5}};
    for (const Case& c : kCases) {
        ClearRun();
        if (levels().stick_spawned) engine::DestroyImmediate(levels().stick_spawned.get());
        ui().set_vehicle_use(c.vehicle);
        levels().SpawnLevel();
        RealSeconds(0.3);
        // The lookup goes by name, so the previous case's level has to be gone, or its marker
        // could be the one found.
        engine::GameObject* marker = engine::GameObject::Find("player_position");
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(levels().stick_spawned);
        const engine::Vec3 at = levels().stick_spawned->transform()->position();
        // Measured before the vehicle has fallen far: the first physics steps move it a little.
        EXPECT_NEAR(at.y - marker->transform()->position().y, c.lift, 0.5f) << c.vehicle;
        EXPECT_NEAR(at.x, marker->transform()->position().x, 0.5f) << c.vehicle;
    }
}

TEST_F(LevelPopupTest, RespawnBeforeAnyRunDoesNothing) {
    levels().ReSpawnStickmanIfExisted();
    RealSeconds(0.3);
    EXPECT_FALSE(levels().stick_spawned);
    EXPECT_FALSE(game::Stickman::instance);
}

TEST_F(LevelPopupTest, RespawnSwapsTheFigureForTheNewVehicle) {
    levels().SpawnLevel();
    RealSeconds(0.3);
    // A Ref turns false once its object is destroyed, which is how the test sees the old figure
    // go. The replacement is expected after a single frame, without the delay of a full spawn.
    engine::Ref<engine::GameObject> first = levels().stick_spawned;
    ui().set_vehicle_use(static_cast<int>(game::vehicle::chair));
    levels().ReSpawnStickmanIfExisted();
    Frames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(levels().stick_spawned);
    EXPECT_NE(levels().stick_spawned->GetComponent<game::StickVehicle>(), nullptr);
}

TEST_F(LevelPopupTest, ClosingTheListReturnsHomeWithMusic) {
    OpenList();
    EXPECT_FALSE(ui().HomePopup->game_object()->active_self());
    ASSERT_TRUE(ui().ASound && ui().ASound->source());
    // The music is stopped by hand first, so finding it playing after Hide() proves that closing
    // the list started it.
    ui().ASound->Stop();
    ASSERT_FALSE(ui().ASound->source()->is_playing());
    levels().Hide();
    Frames(1);
    EXPECT_FALSE(levels().game_object()->active_self());
    EXPECT_TRUE(ui().HomePopup->game_object()->active_self());
    EXPECT_TRUE(ui().ASound->source()->is_playing()) << "the home music starts again";
}

TEST_F(LevelPopupTest, PlayLevelGoesStraightIntoALevelAndKeepsTheSavedChoice) {
    EXPECT_FALSE(levels().PlayLevel(99));
    ASSERT_TRUE(levels().PlayLevel(4));
    RealSeconds(0.5);
    EXPECT_EQ(SpawnedLevel(), "level_04");
    EXPECT_FALSE(ui().HomePopup->game_object()->active_self());
    EXPECT_TRUE(ui().IngamePopup->game_object()->active_self());
    EXPECT_EQ(ui().level_use(), 0);
    EXPECT_FALSE(ui().level_owened(4));
    ClearRun();
    // Unlike a trial, a level started by PlayLevel() is repeated by the next spawn, even though
    // level_use() still says 0.
    levels().SpawnLevel();
    RealSeconds(0.5);
    EXPECT_EQ(SpawnedLevel(), "level_04");
}

}  // namespace
