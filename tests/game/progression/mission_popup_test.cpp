/*
 * Tests the missions and achievements lists from opening to claim: what a row shows, what a claim
 * pays, and how the slot, the notification dot and the stored record change with it. Most cases
 * write progress straight into the slot list, open the screen, tap a row's claim button by its
 * scene path and compare the row, the coins and the saved text. The order matters: progress must
 * be set before the screen opens, and coins are compared after SettleCoins(). The rule that moves
 * a slot to a harder list is also checked on its own with a small table.
 */
#include "game/progression/mission_popup.h"

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "game/progression/achievement_popup.h"
#include "game/progression/mission_item.h"
#include "game/run/stickman.h"
#include "game/screens/button_effect_logic.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::MissionItem;
using game::MissionPopup;
using game::UIController;

// Parent path of the rows. TapClaim() adds the prefix, the slot number and the button name, so
// slot 0 becomes ".../content/mission_0/btn_claim".
constexpr const char* kMissionRows = "/Canvas/mission_popup/main/window/scroll/viewport/content/";
constexpr const char* kAchievementRows =
    "/Canvas/achievement_popup/main/window/scroll/viewport/content/";

class MissionPopupTest : public FlowTest {
public:
    MissionPopup& missions() { return *ui().MissionPopup->game_object()->GetComponent<MissionPopup>(); }
    game::AchievementPopup& achievements() {
        return *ui().AchievementPopup->game_object()->GetComponent<game::AchievementPopup>();
    }
    std::vector<game::mission_item_pref>& slots() { return UIController::mission_pref->progresses; }
    // Looks the goal up through the slot's present level and index, so the same slot gives a
    // different goal once a claim has moved it to another list.
    const game::mission& GoalOf(int slot) { return *ui().MissionData->MissionOf(slots()[slot]); }
    /// Makes mission slot `slot` complete, `extra` above its target.
    void Complete(int slot, int extra = 0) { slots()[slot].current = GoalOf(slot).target + extra; }
    // Valid only after the screen has been opened, since that is what fills items().
    MissionItem& Row(int slot) { return *missions().items()[slot]; }
    void TapClaim(const char* rows, int slot, const char* prefix) {
        Tap(std::string(rows) + prefix + std::to_string(slot) + "/btn_claim");
    }
    std::string DotText(engine::GameObject* dot) {
        auto* text = dot->GetComponentInChildren<engine::Text>(true);
        // A dot without a text gives an empty string, so the comparison fails with a message
        // instead of reading through null.
        return text ? text->text : "";
    }
};

TEST_F(MissionPopupTest, ARowShowsItsProgressAndClaimState) {
    ui().ShowMisison();
    Frames(1);
    MissionItem& row = Row(0);
    struct Case {
        int current, count;
        bool completed;
        const char* progress;
        float fill;
    };
    // Fill is current divided by count with a ceiling of 1: 3 of 10 gives 0.3, while 14 of 10
    // gives 1.0 even though the text still reads 14/10.
    const Case kCases[] = {
        {3, 10, false, "3/10", 0.3f},
        {10, 10, true, "10/10", 1.0f},
        {14, 10, true, "14/10", 1.0f},  // not capped, and the fill stays full
        {0, 10, false, "0/10", 0.0f},
    };
    for (const Case& c : kCases) {
        row.Setup(game::mission_name::flip, 0, c.current, c.count, "Flip 10 times ", 50, c.completed,
                  nullptr);
        EXPECT_EQ(row.txt_progress->text, c.progress);
        EXPECT_FLOAT_EQ(row.fill->fill_amount, c.fill) << c.progress;
        EXPECT_EQ(row.btn_claim->interactable, c.completed) << c.progress;
        // A row that cannot be claimed is dimmed to half alpha on the button, the coin and the
        // amount together.
        const float alpha = c.completed ? 1.0f : 0.5f;
        EXPECT_FLOAT_EQ(row.img_bg_button->color.a, alpha) << c.progress;
        EXPECT_FLOAT_EQ(row.img_coin->color.a, alpha) << c.progress;
        EXPECT_FLOAT_EQ(row.txt_coin->color.a, alpha) << c.progress;
        EXPECT_EQ(row.txt_coin->text, "50");
        EXPECT_EQ(row.img_icon->sprite, row.icons[static_cast<int>(game::mission_name::flip)]);
    }
}

TEST_F(MissionPopupTest, OpeningTwiceListsEachSlotOnceWithItsGoal) {
    // Slot 1 has a target of 3, so 11 extra makes 14 and the last check reads "14/3".
    Complete(1, 11);
    ui().ShowMisison();
    missions().Hide();
    ui().ShowMisison();
    Frames(1);
    const int count = static_cast<int>(slots().size());
    ASSERT_EQ(static_cast<int>(missions().items().size()), count);
    // Counts active children of the container as well as items(), because rows left behind by the
    // first opening would show up here and not in the item list.
    int live_rows = 0;
    for (engine::Transform* child : missions().container->children())
        live_rows += child->game_object()->active_self() ? 1 : 0;
    EXPECT_EQ(live_rows, count);
    for (int i = 0; i < count; ++i) {
        const game::mission& goal = GoalOf(i);
        EXPECT_EQ(Row(i).index(), i);
        EXPECT_EQ(Row(i).coin_reward(), goal.reward);
        EXPECT_EQ(Row(i).completed(), slots()[i].current >= goal.target) << i;
    }
    // The cumulative text keeps its blank; the once-only one says so.
    EXPECT_EQ(Row(0).txt_content->text, "Break 1000 bones ");
    EXPECT_EQ(Row(9).txt_content->text, "Break 1500 bones at once");
    EXPECT_EQ(Row(1).txt_progress->text, "14/3");
}

TEST_F(MissionPopupTest, AClaimPaysOnceRestartsTheSlotAndLowersTheDot) {
    // Slot 0 starts at 1004 of 1000. The claim resets it to 0, so the surplus of 4 is not carried
    // over.
    Complete(0, 4);
    Complete(1);
    ui().UpdateNotify();
    EXPECT_EQ(DotText(ui().mission_noti.get()), "2");
    engine::Ref<game::PanelMoney> panel = ui().PanelMoney;
    // Taken before the claim as a baseline: coins in flight leave the idle pool, so a lower count
    // later means the animation has begun.
    const std::size_t idle_coins = panel->idle_coin_count();

    ui().ShowMisison();
    RealSeconds(0.3);  // the opening scale-in
    TapClaim(kMissionRows, 0, "mission_");
    TapClaim(kMissionRows, 0, "mission_");  // the second tap finds nothing to claim
    EXPECT_EQ(Toast(), "You got 50 coins");
    RealSeconds(0.3);
    EXPECT_LT(panel->idle_coin_count(), idle_coins);  // coins fly to the panel
    // The balance and the panel's label are compared once the flying coins have landed.
    SettleCoins();
    EXPECT_EQ(ui().coin(), 50);
    EXPECT_EQ(panel->txtCoin->text, "50");
    // One claim counted and 50 coins paid after two taps: the first tap reset the slot, so the
    // second had no complete goal to pay for.
    EXPECT_EQ(ui().mission_completed_count(), 1);
    EXPECT_EQ(slots()[0].current, 0);
    EXPECT_EQ(Row(0).txt_progress->text, "0/1000");
    EXPECT_FALSE(Row(0).btn_claim->interactable);
    EXPECT_FLOAT_EQ(Row(0).img_bg_button->color.a, 0.5f);
    EXPECT_EQ(DotText(ui().mission_noti.get()), "1");
    // Reads the saved text back to show that the claim was stored, and that slot 1, complete but
    // unclaimed, kept its progress.
    const auto stored = game::ParseProgressRecord(ui().mission_pref_string());
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[0].current, 0);
    EXPECT_EQ((*stored)[1].current, GoalOf(1).target);
}

TEST_F(MissionPopupTest, TheTenthClaimMovesTheSlotToTheSecondListAndARestartKeepsIt) {
    // Nine claims on record make the next one the tenth, which is where the second list starts.
    ui().set_mission_completed_count(9);
    Complete(2);
    // Must be read before the tap. Afterwards GoalOf(2) resolves to the second list and would give
    // the new goal's reward.
    const int first_reward = GoalOf(2).reward;
    ui().ShowMisison();
    RealSeconds(0.3);  // the opening scale-in
    TapClaim(kMissionRows, 2, "mission_");
    SettleCoins();
    // The claimed goal pays, not the harder one that replaces it.
    EXPECT_EQ(ui().coin(), first_reward);
    EXPECT_EQ(ui().mission_completed_count(), 10);
    const game::mission& next = ui().MissionData->missions2[2];
    EXPECT_EQ(slots()[2].level, 2);
    EXPECT_EQ(Row(2).txt_content->text, "Hold In Air 100 seconds ");
    EXPECT_EQ(Row(2).txt_progress->text, "0/" + std::to_string(next.target));
    EXPECT_EQ(Row(2).coin_reward(), next.reward);

    RestartEngine();
    LoadHome();
    const auto stored = nlohmann::json::parse(ui().mission_pref_string());
    // Comparing the whole object also fixes the stored keys: an extra or renamed field would fail
    // here. Slot 1 stays at level 1 because a claim moves only the slot that was claimed.
    EXPECT_EQ(stored["progresses"][2], nlohmann::json({{"level", 2}, {"index", 2}, {"current", 0}}));
    EXPECT_EQ(stored["progresses"][1]["level"], 1);
    // Compares addresses, so the slot must resolve to that very entry of the second list and not
    // to a goal that merely has equal values.
    EXPECT_EQ(&GoalOf(2), &ui().MissionData->missions2[2]);
}

TEST_F(MissionPopupTest, TheClaimCountPicksTheListAndNeverMovesASlotBack) {
    game::MissionData data;
    // The uneven sizes create the gaps the table needs: index 4 exists in the first and third
    // lists but not in the second, and index 5 exists in the first alone.
    data.missions1.resize(6);
    data.missions2.resize(4);
    data.missions3.resize(5);
    struct Case {
        int claims, level, index, want;
    };
    // The first rows sit on both sides of each threshold: 9 claims keep list 1, 10 to 19 give list
    // 2, and 20 or more give list 3. The result is never below the slot's own level, so 12 claims
    // leave a level 3 slot at 3.
    const Case kCases[] = {
        {1, 1, 0, 1},   {9, 1, 3, 1},  {10, 1, 3, 2}, {19, 1, 3, 2}, {20, 1, 3, 3},
        {20, 2, 3, 3},  {50, 1, 0, 3},
        {12, 3, 1, 3},  // a slot already in the third list stays there
        {12, 1, 4, 1},  // missions2 is too short: the slot keeps its goal
        {25, 1, 4, 3},  // missions3 holds it
        {25, 1, 5, 1},  // neither later list does
    };
    for (const Case& c : kCases) {
        const game::mission_item_pref slot{.level = c.level, .index = c.index, .current = 0};
        EXPECT_EQ(MissionPopup::LevelAfterClaim(c.claims, slot, data), c.want)
            << c.claims << " claims, level " << c.level << ", index " << c.index;
    }
}

TEST_F(MissionPopupTest, AnAchievementClaimRestartsTheSameGoalAndCountsNoMissionClaim) {
    auto& goals = UIController::achievement_pref->progresses;
    const game::mission& goal = ui().AchievementData->missions1[1];
    // Seven above the target, to show that the reset goes to 0 here too and does not subtract the
    // target.
    goals[1].current = goal.target + 7;
    ui().UpdateNotify();
    EXPECT_TRUE(ui().achieve_noti->active_self());
    ui().ShowAchievement();
    RealSeconds(0.3);  // the opening scale-in
    TapClaim(kAchievementRows, 1, "achievement_");
    SettleCoins();
    EXPECT_EQ(ui().coin(), goal.reward);
    // The mission claim count decides when mission slots move on, so a claim from this screen must
    // leave it alone. The achievement's level stays at 1 for the same reason.
    EXPECT_EQ(ui().mission_completed_count(), 0);
    EXPECT_EQ(goals[1].current, 0);
    EXPECT_EQ(goals[1].level, 1);
    MissionItem& row = *achievements().items()[1];
    EXPECT_EQ(row.txt_content->text, "Break 3000 bones at once");
    EXPECT_EQ(row.txt_progress->text, "0/3000");
    EXPECT_FALSE(ui().achieve_noti->active_self());
    EXPECT_EQ((*game::ParseProgressRecord(ui().achievement_pref_string()))[1].current, 0);
}

TEST_F(MissionPopupTest, AShortRunUndoesAnUnclaimedOnceOnlyGoalButNotACumulativeOne) {
    // Slot 0: break 1000 bones in all; slot 3: 1500 points in one run.
    Complete(0);
    // Sets slot 3 to 1600 of 1500, complete but not claimed.
    Complete(3, 100);
    Spawn("templates/stickman.json");
    game::Stickman& figure = *game::Stickman::instance;
    figure.get_score = 900;
    // Feeds the finished run into the slots. For the once-only goal the run's 900 points replace
    // the stored 1600, so it drops back to incomplete, while the cumulative goal keeps its 1000.
    figure.AnalysData();
    ui().ShowMisison();
    Frames(1);
    EXPECT_TRUE(Row(0).completed());
    EXPECT_EQ(Row(3).txt_progress->text, "900/1500");
    EXPECT_FALSE(Row(3).completed());
    EXPECT_FALSE(Row(3).btn_claim->interactable);
}

TEST_F(MissionPopupTest, TheListScrollsWithTheWheel) {
    auto* ui_system = engine().GetSystem<engine::UiSystem>();
    ASSERT_NE(ui_system, nullptr);
    ui().ShowMisison();
    Frames(2);
    auto* scroll = missions().game_object()->GetComponentInChildren<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The list opens at its top, which is position 1; scrolling down lowers the value towards 0.
    EXPECT_FLOAT_EQ(scroll->vertical_normalized_position(), 1.0f);
    const auto middle = ui_system->ScreenCenterOf(scroll->game_object());
    ASSERT_TRUE(middle);
    // The wheel event is given a screen point, so it is aimed at the middle of the list. The
    // negative amount scrolls down.
    engine::Input::InjectScroll(*middle, -3);
    Frames(2);
    EXPECT_LT(scroll->vertical_normalized_position(), 1.0f);
}

}  // namespace
