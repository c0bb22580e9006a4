/*
 * Plays through whole runs to check how pausing, the keyboard and the results screen affect each
 * other. Launch() starts level 0 and fires the figure, and RunUntil() then steps frames until a
 * moment of interest such as a broken bone, the end countdown or the results. The tests compare
 * time scale, score, play count and open popups before and after. Launch() has to come first,
 * because figure() dereferences an instance that exists only once a run has spawned.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/run/time_scale_control.h"
#include "game/screens/complete_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/pause_popup.h"
#include "tests/game/screens/flow_test.h"

namespace {

using game::Stickman;

/// A run on foot in level 0 of the real home scene, launched at full gauge.
class RunFlowTest : public flow_test::FlowTest {
public:
    void Launch() {
        ui().HomePopup->game_object()->SetActive(false);
        ui().LevelPopup->PlayLevel(0);
        RealSeconds(1.5);
        game::IngamePopup& hud = *ui().IngamePopup;
        hud.BtnStartDown();
        // No frame passes between press and release, so the gauge cannot move away from 1 before
        // BtnStartUp() reads it.
        hud.img_force->fill_amount = 1;
        hud.BtnStartUp();
    }
    Stickman& figure() { return *Stickman::instance; }
    bool Open(const engine::Ref<game::Popup>& popup) {
        return popup && popup->game_object()->active_in_hierarchy();
    }
    template <class T>
    bool Open(const engine::Ref<T>& popup) {
        return popup && popup->game_object()->active_in_hierarchy();
    }
    /// Runs frames until `done` holds; false when `seconds` of real time pass first.
    template <class F>
    bool RunUntil(double seconds, F done) {
        // Time is counted as 1/60 s per frame, so 6 seconds means about 360 frames. The condition
        // is tested before each frame and once more after the last.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool Counting() { return figure().txt_countdown_end->game_object()->active_in_hierarchy(); }
};

TEST_F(RunFlowTest, APauseJustAfterABoneFlashHoldsAgainstItsSlowMotion) {
    Launch();
    ASSERT_TRUE(RunUntil(6, [&] { return figure().break_bone_score > 0; }));
    RealSeconds(0.1);  // the flash's slow motion is easing in
    ui().IngamePopup->BtnPause();
    ASSERT_TRUE(Open(ui().PausePopup));
    const float score = figure().get_score;
    const float game_time = engine::Time::time();
    // One check right after the pause would not be enough: the slow motion eases in real time and
    // could overwrite the zero later. The scale is therefore sampled every half second for 3 s.
    for (int i = 0; i < 6; ++i) {
        RealSeconds(0.5);
        EXPECT_EQ(engine::Time::time_scale(), 0) << "after " << (i + 1) * 0.5 << " s";
    }
    EXPECT_EQ(figure().get_score, score);
    EXPECT_EQ(engine::Time::time(), game_time);
    // Resuming brings back what slow motion has reached by now (the ease has run its 0.3 s of
    // real time; the flash has yet to end it), and the run ends as usual.
    ui().PausePopup->Resume();
    EXPECT_NEAR(engine::Time::time_scale(), 0.6f, 0.01f);
    EXPECT_TRUE(game::TimeScaleControl::instance->can_control);
    EXPECT_TRUE(RunUntil(30, [&] { return Open(ui().CompletePopup); }));
    EXPECT_TRUE(figure().endgame);
}

TEST_F(RunFlowTest, APauseDuringTheCountdownDelaysTheResults) {
    Launch();
    ASSERT_TRUE(RunUntil(30, [&] { return Counting(); }));
    // The pause begins 1.2 s into the countdown and lasts 5 s, far longer than what is left. After
    // resuming, the results must follow within 2.5 s, so the countdown goes on from where it
    // stopped.
    RealSeconds(1.2);
    const std::string shown = figure().txt_countdown_end->text();
    ui().IngamePopup->BtnPause();
    RealSeconds(5);
    EXPECT_FALSE(Open(ui().CompletePopup)) << "never under the pause screen";
    EXPECT_EQ(figure().txt_countdown_end->text(), shown) << "the countdown waits";
    EXPECT_FALSE(figure().endgame);
    ui().PausePopup->Resume();
    EXPECT_TRUE(RunUntil(2.5, [&] { return Open(ui().CompletePopup); }));
    EXPECT_FALSE(Open(ui().PausePopup));
    EXPECT_FALSE(game::TimeScaleControl::instance->can_control);
    EXPECT_EQ(engine::Time::time_scale(), 1);
}

TEST_F(RunFlowTest, KeysUnderTheResultsScreenDoNothing) {
    Launch();
    ASSERT_TRUE(RunUntil(30, [&] { return Open(ui().CompletePopup); }));
    // Reward coins have to finish arriving before the balance is recorded, or their arrival would
    // look like the effect of a key.
    SettleCoins();
    const int plays = ui().level_count_play();
    const int coins = ui().coin();
    engine::Ref<Stickman> first = Stickman::instance;
    for (const char* key : {"r", "escape", "space", "left", "right", "e", "up", "down"}) {
        SCOPED_TRACE(key);
        Script(std::string("key ") + key + " 0.3");
        RealSeconds(1);
        EXPECT_EQ(ui().level_count_play(), plays);
        EXPECT_EQ(ui().coin(), coins);
        // Compares identity with the figure of the finished run, so a replacement spawned by a key
        // would be noticed even if the play count stayed the same.
        EXPECT_TRUE(first.Is(Stickman::instance.get())) << "no new run underneath";
        EXPECT_TRUE(Open(ui().CompletePopup));
        EXPECT_FALSE(Open(ui().PausePopup));
        EXPECT_FALSE(game::TimeScaleControl::instance->can_control);
    }
    // Only the results screen's own button replays.
    Tap("CompletePopup.btn_replay");
    RealSeconds(1);
    EXPECT_EQ(ui().level_count_play(), plays + 1);
}

TEST_F(RunFlowTest, EscPausesAndResumesWhereItsButtonsCanBeTapped) {
    Launch();
    RealSeconds(0.5);
    Script("key escape");
    EXPECT_TRUE(Open(ui().PausePopup));
    EXPECT_EQ(engine::Time::time_scale(), 0);
    // R under the pause screen replays nothing.
    const int plays = ui().level_count_play();
    Script("key r");
    RealSeconds(0.5);
    EXPECT_EQ(ui().level_count_play(), plays);
    Script("key escape");
    EXPECT_FALSE(Open(ui().PausePopup));
    EXPECT_GT(engine::Time::time_scale(), 0);
}

}  // namespace
