/*
 * Drives the in-run mission banner through a running game and checks when it opens, what it says
 * and when it goes away. The cases go through the UI controller, let real seconds pass, then read
 * the banner's active state, texts and panel height. Mission progress is shared through the
 * controller's slot list, so a case sets up "complete" by writing to that list before it calls
 * Show().
 */
#include "game/progression/mission_ingame_popup.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/mission_item_pref.h"
#include "game/progression/mission_popup.h"
#include "engine/time/time.h"
#include "game/run/ingame_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/pause_popup.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::MissionIngamePopup;
using game::UIController;

class MissionIngamePopupTest : public FlowTest {
public:
    MissionIngamePopup& banner() {
        return *ui().MissionIngamePopup->game_object()->GetComponent<MissionIngamePopup>();
    }
    bool Open() { return banner().game_object()->active_self(); }
    float PanelY() {
        return engine::RectTransform::Of(banner().main->game_object())->anchored_position().y;
    }
    // Returns the live list by reference, so writes here are what the banner sees at its next
    // Show().
    std::vector<game::mission_item_pref>& slots() { return UIController::mission_pref->progresses; }
    void Complete(int slot) {
        slots()[slot].current = ui().MissionData->MissionOf(slots()[slot])->target;
    }
};

TEST_F(MissionIngamePopupTest, ItSlidesInTwoSecondsAfterTheLevelIsSpawnedAndLeavesOnItsOwn) {
    ui().LevelPopup->SpawnLevel();
    // The banner is due 2 s after the level arrives, at about 2.2 s, so 2.1 s is just too early
    // and 2.25 s just late enough.
    RealSeconds(2.1);  // the level arrives 0.2 s after the call
    EXPECT_FALSE(Open());
    RealSeconds(0.15);
    ASSERT_TRUE(Open());
    EXPECT_EQ(banner().txt_mission_content->text, "Break 1000 bones ");
    EXPECT_EQ(banner().txt_mission_progress->text, "0/1000");

    // Slow motion does not slow it: in view 1.2 s after opening, gone by 4.5 s.
    engine::Time::set_time_scale(0.2f);
    // At a time scale of 0.2 these 1.25 s are only 0.25 s of game time, so a slide run on game
    // time would still be under way.
    RealSeconds(1.25);
    EXPECT_FLOAT_EQ(PanelY(), MissionIngamePopup::kShownY);
    RealSeconds(1.6);
    EXPECT_TRUE(Open());
    EXPECT_FLOAT_EQ(PanelY(), MissionIngamePopup::kShownY);
    RealSeconds(1.6);
    EXPECT_FALSE(Open());
}

TEST_F(MissionIngamePopupTest, ItShowsTheFirstIncompleteSlotAndStaysAwayWhenAllAreComplete) {
    Complete(0);
    Complete(1);
    banner().Show();
    EXPECT_TRUE(Open());
    EXPECT_EQ(banner().txt_mission_content->text, "Hold In Air 30 seconds ");
    EXPECT_EQ(banner().img_icon->sprite,
              banner().icons[static_cast<int>(game::mission_name::air_time)]);
    // Outlasts the whole showing, so the closed state checked further down cannot be left over
    // from this one.
    RealSeconds(5);
    ASSERT_FALSE(Open());

    for (int i = 0; i < static_cast<int>(slots().size()); ++i) Complete(i);
    banner().Show();
    EXPECT_FALSE(Open());
}

TEST_F(MissionIngamePopupTest, GoalsAddedToTheTableAfterTheSlotsWereMadeGetNoSlot) {
    // Slots made when the first list held eight goals, all reached since.
    std::vector<game::mission_item_pref> old(8);
    for (int i = 0; i < 8; ++i) old[i] = {.level = 1, .index = i, .current = 0};
    // The record has to be in the store before the restart, because the relaunched game takes its
    // slots from there.
    store().SetString("mission_pref_string", game::ProgressRecordToJson(old));
    RestartEngine();
    LoadHome();
    ASSERT_EQ(slots().size(), 8u);
    for (int i = 0; i < 8; ++i) Complete(i);
    banner().Show();
    EXPECT_FALSE(Open());
    ui().ShowMisison();
    EXPECT_EQ(ui().MissionPopup->game_object()->GetComponent<game::MissionPopup>()->items().size(),
              8u);
}

TEST_F(MissionIngamePopupTest, ALaunchBeforeItArrivesKeepsItAway) {
    ui().LevelPopup->SpawnLevel();
    RealSeconds(1);
    ui().IngamePopup->BtnStartUp();
    // Brings the total to 2.5 s, past the 2.2 s at which the banner would have opened without the
    // launch.
    RealSeconds(1.5);
    EXPECT_FALSE(Open());
}

TEST_F(MissionIngamePopupTest, TheRunsKeysWaitWhileTheMissionsScreenCoversTheRun) {
    ASSERT_TRUE(ui().LevelPopup->PlayLevel(0));
    RealSeconds(0.5);
    ui().IngamePopup->BtnMission();
    RealSeconds(0.3);
    ASSERT_TRUE(ui().MissionPopup->game_object()->active_self());
    Script("key space 0.6\nkey escape 0.1");
    EXPECT_FALSE(ui().IngamePopup->started);
    EXPECT_FALSE(ui().PausePopup->game_object()->active_self());
    ui().MissionPopup->Hide();
    Frames(1);
    // The same key now opens the pause screen, which shows that the earlier silence came from the
    // covering screen and not from a script that never reached the game.
    Script("key escape 0.1");
    EXPECT_TRUE(ui().PausePopup->game_object()->active_self());
}

TEST_F(MissionIngamePopupTest, TheLaunchClosesItAndItsPendingExitSparesTheNextOpening) {
    banner().Show();
    RealSeconds(1);
    banner().HideScale();
    RealSeconds(0.3);
    ASSERT_FALSE(Open());
    banner().Show();
    // The first opening's 3 s would have ended here; this one stays in view.
    RealSeconds(2.5);
    EXPECT_TRUE(Open());
    EXPECT_FLOAT_EQ(PanelY(), MissionIngamePopup::kShownY);
}

}  // namespace
