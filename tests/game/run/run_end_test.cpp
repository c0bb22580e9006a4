/*
 * Plays out the end of a run with a floating figure and checks what is recorded afterwards. The
 * timing tests launch the figure, advance real time and watch two signals: the countdown label
 * becoming visible and the figure's endgame flag. The bookkeeping tests skip the launch, write the
 * run's figures straight into the figure and call AnalysData themselves. Both kinds depend on
 * SetUp, which puts the figure and the UI controller in place that the helpers reach through
 * static instances.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "game/data/mission_data.h"
#include "game/data/saved_state.h"
#include "tests/game/run/run_test.h"

namespace {

using game::Stickman;

/// A figure, the in-game screen and a bare game controller, with no level and no gravity: a
/// launched figure floats, touching nothing.
class RunEndTest : public run_test::RunTest {
public:
    void SetUp() override {
        RunTest::SetUp();
        hud_object = SpawnFloatingRun();
    }
    /// Releases the launch button with an empty gauge: the figure is free but unpushed.
    void Launch() { hud().BtnStartUp(); }
    // Looked up through the figure's own field, so the label is still found after the countdown
    // has moved it out of the figure's hierarchy.
    engine::TextMesh* Label() { return figure().txt_countdown_end.get(); }
    bool Counting() { return Label()->game_object()->active_in_hierarchy(); }
    engine::GameObject* hud_object = nullptr;
};

// Rest is possible only after 5 s of run and must then last one second, so the label is due at
// about 6 s: still hidden at 5.9 s, showing "3" at 6.15 s.
TEST_F(RunEndTest, AFigureNeverHitCountsDownAboutSixSecondsAfterLaunch) {
    Launch();
    RealSeconds(5.9);
    EXPECT_FALSE(Counting());
    RealSeconds(0.25);
    ASSERT_TRUE(Counting());
    EXPECT_EQ(Label()->text(), "3");
    EXPECT_FALSE(figure().endgame);
}

TEST_F(RunEndTest, CountdownStepsAreOneRealSecondEvenInSlowMotion) {
    Launch();
    // Up to the first number.
    for (int i = 0; i < 600 && !Counting(); ++i) Frames(1);
    // Catches the loop running out. At 60 frames a second its 600 frames are 10 s, well past the
    // six seconds the label needs.
    ASSERT_TRUE(Counting());
    // Slowed only once the label shows, because the delay before it runs in game time and would be
    // stretched. If the steps ran in game time too, one would take 1 / 0.6 = 1.67 s and the "2"
    // expected after 1.05 s would not be there yet.
    engine::Time::set_time_scale(0.6f);
    EXPECT_EQ(Label()->text(), "3");
    RealSeconds(0.95);
    EXPECT_EQ(Label()->text(), "3");
    RealSeconds(0.1);
    EXPECT_EQ(Label()->text(), "2");
    RealSeconds(1.0);
    EXPECT_EQ(Label()->text(), "1");
    EXPECT_FALSE(figure().endgame);
    RealSeconds(1.0);
    EXPECT_TRUE(figure().endgame);
    // The label rises 3 units over each step and has left the figure for the run container.
    EXPECT_EQ(Label()->transform()->parent(), game::UIController::instace->pool.get());
}

// A figure this far down skips the five-second wait, which leaves just the one second of rest:
// nothing at 0.9 s, the label by 1.2 s.
TEST_F(RunEndTest, AFigureBelowTheLevelRestsAtOnce) {
    figure().transform()->set_position(engine::Vec3(0, -250, 0));
    Frames(2);
    Launch();
    // One second of game time of rest, well inside the first five seconds.
    RealSeconds(0.9);
    EXPECT_FALSE(Counting());
    RealSeconds(0.3);
    EXPECT_TRUE(Counting());
}

// At half speed one game second takes two real ones. After 1.8 s only 0.9 s of rest have passed,
// after 2.2 s it is 1.1 s.
TEST_F(RunEndTest, SlowMotionStretchesTheRestingDelay) {
    figure().transform()->set_position(engine::Vec3(0, -250, 0));
    Frames(2);
    Launch();
    engine::Time::set_time_scale(0.5f);
    RealSeconds(1.8);
    EXPECT_FALSE(Counting());
    RealSeconds(0.4);
    EXPECT_TRUE(Counting());
}

TEST_F(RunEndTest, AHitWithinFourSecondsKeepsTheFigureFromResting) {
    Launch();
    // Keep it moving faster than the resting speed, and hit it now and then.
    for (auto* part : figure().game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        // The resting speed is 0.7 units/s, so at 2 the figure cannot rest by being slow.
        part->set_velocity(engine::Vec2(2, 0));
    }
    // The last hit is never more than about 2 s old, short of the 4 s that allow rest. The loop
    // ends at 8 s, when a figure never hit would have been counting for two seconds.
    for (int i = 0; i < 4; ++i) {
        RealSeconds(2);
        // Stands in for a hit without a collision. The stamp is in game time, not real time.
        figure().bone_impact_time = engine::Time::time();
    }
    EXPECT_FALSE(Counting());
    // 15 s after launch it counts as resting whatever happens.
    for (int i = 0; i < 4; ++i) {
        RealSeconds(2);
        figure().bone_impact_time = engine::Time::time();
    }
    // 16 s have passed by now: the 15 s cap plus the one second of rest.
    EXPECT_TRUE(Counting());
}

// The angles are absolute, not increments, and may run past a full circle.
struct FlipCase {
    const char* name;
    std::vector<float> turns;  // root rotations in degrees, one per frame
    int want_flips;
};
// A half turn counts once the figure is 175 degrees from where the last one ended, and two make a
// flip. In the second case 176 is the first half and 352, another 176 further, the second. Steps
// are at most 90 degrees, so the shortest way between two frames is also the intended direction.
const FlipCase kFlipCases[] = {
    {"OneHalfTurnIsNoFlip", {90, 176}, 0},
    {"TwoHalfTurnsMakeAFlip", {90, 176, 266, 352}, 1},
    {"ThreeHalfTurnsStillOneFlip", {90, 176, 266, 352, 438, 528}, 1},
    {"BackwardsCountsToo", {-90, -176, -266, -352}, 1},
    {"ShortOfTheHalfTurnCountsNothing", {87, 174, 87, 0}, 0},
    {"FourHalfTurnsMakeTwo", {90, 176, 266, 352, 442, 528, 618, 704}, 2},
};

class FlipTest : public RunEndTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, HalfTurnsOf175DegreesCount) {
    for (float z : GetParam().turns) {
        figure().transform()->set_euler_angles(engine::Vec3(0, 0, z));
        // Each angle needs a frame of its own; set within one frame, only the last would be seen.
        Frames(1);
    }
    EXPECT_EQ(figure().flip_counter, GetParam().want_flips);
}

INSTANTIATE_TEST_SUITE_P(Table, FlipTest, testing::ValuesIn(kFlipCases),
                         [](const testing::TestParamInfo<FlipCase>& info) {
                             // GoogleTest builds the test's name from this, so names must be
                             // unique and hold only letters, digits and underscores.
                             return info.param.name;
                         });

struct FigureCase {
    game::mission_name name;
    bool at_once;
    int start;
    int want;
};

// Goals marked at_once start again from 0, the others keep their 5. With a break_bone_score of
// 12.7, a break_bone goal ends at 12 if it is at_once and at 17 if not.
TEST_F(RunEndTest, AnalysDataResetsOnceOnlyGoalsAndAddsTruncatedFigures) {
    game::UIController& ui = *game::UIController::instace;
    const game::MissionData& missions = *ui.MissionData;
    Stickman& f = figure();
    // Most fractions are one half or more, so rounding instead of truncating would show: 12.7
    // would give 13, not 12.
    f.break_bone_score = 12.7f;
    f.break_arm_score = 3.9f;
    f.break_spine_score = 7.99f;
    f.air_time_score = 5.5f;
    f.break_vehicle = 1;
    f.get_score = 1500.8f;
    f.get_score_wo_vehicle = 800.2f;
    f.flip_counter = 2;
    const std::pair<game::mission_name, int> kFigure[] = {
        {game::mission_name::break_bone, 12},
        {game::mission_name::break_arm, 3},
        {game::mission_name::break_spine, 7},
        {game::mission_name::air_time, 5},
        {game::mission_name::break_vehicle, 1},
        {game::mission_name::get_score, 1500},
        {game::mission_name::get_score_wo_vehicle, 800},
        {game::mission_name::flip, 2}};
    auto want_add = [&](game::mission_name name) {
        for (const auto& [n, v] : kFigure) {
            if (n == name) return v;
        }
        // A goal of a kind absent from the table gets an expected value below its starting
        // progress, so it fails instead of slipping through.
        return -1;
    };
    // One slot per goal of every list, each with progress 5.
    auto record = std::make_shared<game::mission_pref>();
    for (int level = 1; level <= 3; ++level) {
        const auto& list = *missions.ListOfLevel(level);
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            record->progresses.push_back({level, i, 5});
    }
    // The test keeps its own pointer and reads the results through it, so AnalysData must update
    // this very object.
    game::SavedState::mission_pref = record;
    auto achievements = std::make_shared<game::achievement_pref>();
    for (int i = 0; i < static_cast<int>(ui.AchievementData->missions1.size()); ++i) {
        achievements->progresses.push_back({1, i, 5});
    }
    game::SavedState::achievement_pref = achievements;
    bool saw_at_once = false;
    bool saw_kept = false;

    f.AnalysData();

    for (const auto& slot : record->progresses) {
        const game::mission& goal = *missions.MissionOf(slot);
        const int want = (goal.at_once ? 0 : 5) + want_add(goal.name);
        EXPECT_EQ(slot.current, want) << "level " << slot.level << " index " << slot.index;
        (goal.at_once ? saw_at_once : saw_kept) = true;
    }
    // Guards the loop above: if the mission data held goals of one kind only, half the rule would
    // go untested.
    EXPECT_TRUE(saw_at_once && saw_kept);
    for (const auto& slot : achievements->progresses) {
        const auto& goal = ui.AchievementData->missions1[static_cast<std::size_t>(slot.index)];
        // Achievements have no reset, so each one adds to its 5.
        EXPECT_EQ(slot.current, 5 + want_add(goal.name)) << "achievement " << slot.index;
    }
    // The stored text must match the updated records, so saving has to come after the adding.
    EXPECT_EQ(ui.mission_pref_string(), game::ProgressRecordToJson(record->progresses));
    EXPECT_EQ(ui.achievement_pref_string(), game::ProgressRecordToJson(achievements->progresses));
}

TEST_F(RunEndTest, BestScoreRisesOnlyWhenBeaten) {
    game::UIController& ui = *game::UIController::instace;
    struct Case {
        int best;
        float score;
        int want;
    };
    // Covers just below, equal, above and a fraction under one. A better score is stored
    // truncated, so 250.7 becomes 250 and 0.4 leaves 0.
    const Case kCases[] = {{100, 99.9f, 100}, {100, 100.0f, 100}, {100, 250.7f, 250}, {0, 0.4f, 0}};
    for (const Case& c : kCases) {
        ui.set_best_score(c.best);
        figure().get_score = c.score;
        figure().AnalysData();
        EXPECT_EQ(ui.best_score(), c.want) << c.best << " " << c.score;
    }
}

TEST_F(RunEndTest, TheResultsOpenOnlyAfterTheCountdownAndBeforeTheBookkeeping) {
    Launch();
    figure().get_score = 321.5f;
    // Stops at the first frame with endgame set, so the best score checked below must be written
    // by the end of that same frame. 900 frames are 15 s, while the resting delay and three steps
    // take about 9 s.
    for (int i = 0; i < 900 && !figure().endgame; ++i) Frames(1);
    EXPECT_TRUE(figure().endgame);
    EXPECT_EQ(game::UIController::instace->best_score(), 321);
}

}  // namespace
