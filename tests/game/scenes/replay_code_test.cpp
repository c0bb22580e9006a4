/*
 * Covers replay codes as text and as runs. The text tests write codes with Text and read them back
 * with Parse, including spoiled ones that must be refused. The run tests launch a level, let it
 * play to its end and compare the resulting figures, restarting the engine in between so that the
 * second run starts afresh. A code reaches a run through the static ReplayRecorder::pending_code,
 * and the recorder then offers the run's own code.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/replay_code.h"
#include "game/run/replay_recorder.h"
#include "game/run/stickman.h"
#include "game/scenes/level_launcher.h"
#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

namespace {

using game::ReplayCode;

ReplayCode SomeCode() {
    // 0.8125 is 13/16, which a float holds exactly.
    return ReplayCode{.level = 0, .pose = 2, .gauge = 0.8125f, .vehicle = 0, .hero = 0,
                      .seed = 4242, .launch_step = 150, .version = ReplayCode::BuildVersion()};
}

TEST(ReplayCodeText, ReadsBackWhatItWrote) {
    // The second code uses the largest 32-bit seed and the largest 16-bit launch step, so a field
    // cut short in the text would show.
    for (ReplayCode code : {SomeCode(), ReplayCode{.level = 9, .pose = 7, .gauge = 1, .vehicle = 12,
                                                   .hero = 5, .seed = 0xffffffffu, .launch_step = 65535,
                                                   .version = ReplayCode::BuildVersion()}}) {
        std::string error;
        const std::optional<ReplayCode> back = ReplayCode::Parse(code.Text(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, code);
        // Typed in lower case, with spaces or a line break for the dashes, it still reads.
        std::string typed = code.Text();
        for (char& c : typed) c = c == '-' ? ' ' : static_cast<char>(std::tolower(c));
        EXPECT_TRUE(ReplayCode::Parse(typed, error)) << error;
    }
}

TEST(ReplayCodeText, MalformedAndForeignCodesAreRefusedWithOneLine) {
    const std::string good = SomeCode().Text();
    std::string mistyped = good;
    // Picks B where the character is already A, so the text is sure to change.
    mistyped[6] = mistyped[6] == 'A' ? 'B' : 'A';
    // The last digit carries a spare bit; it must be clear too.
    std::string last = good;
    // Flipping the lowest bit of the digit's index swaps neighbours, such as 0 with 1 or A (10)
    // with B (11). The result is still a valid digit, so only the mistyped check can refuse it.
    last.back() = "0123456789ABCDEFGHJKMNPQRSTVWXYZ"[(std::string_view("0123456789ABCDEFGHJKMNPQRSTVWXYZ").find(last.back())) ^ 1];
    ReplayCode other = SomeCode();
    // The cast wraps 65535 round to 0, so the version differs whatever the current one is.
    other.version = static_cast<std::uint16_t>(other.version + 1);
    ReplayCode impossible = SomeCode();
    // Text writes the value as it stands; it is Parse that must refuse it.
    impossible.pose = 9;
    struct Case {
        std::string text, says;
    };
    for (const Case& c : {Case{"", "not a replay code"}, Case{"hello", "not a replay code"},
                          Case{"RZ1-", "letters and digits"}, Case{good + "7", "letters and digits"},
                          Case{good.substr(0, good.size() - 1) + "U", "holds no 'U'"},
                          Case{mistyped, "mistyped"}, Case{last, "mistyped"},
                          Case{other.Text(), "another version"},
                          Case{impossible.Text(), "cannot make"}}) {
        std::string error;
        EXPECT_FALSE(ReplayCode::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

struct Figures {
    float score, air_time, bones;
    int flips;
    // Compares the floats exactly, with no tolerance: a replay has to repeat the run, not come
    // close to it.
    bool operator==(const Figures&) const = default;
};

class ReplayCodeRunTest : public testing_support::GameTest {
public:
    /// Runs frames until the run ends (at most a minute of frames).
    Figures RunToEnd() {
        // The instance is looked up again each frame, since the figure may not exist yet when the
        // level has just been launched.
        for (int i = 0; i < 3600 && !(game::Stickman::instance && game::Stickman::instance->endgame); ++i)
            Frames(1);
        const game::Stickman* f = game::Stickman::instance.get();
        EXPECT_TRUE(f && f->endgame) << "the run did not end";
        // Zero figures let the caller carry on after the failure above instead of following a null
        // pointer.
        if (!f) return {};
        return Figures{f->get_score, f->air_time_score, f->break_bone_score, f->flip_counter};
    }
    Figures Play(const ReplayCode& code) {
        // Must be set before the launch, so that the code is waiting when the run starts.
        game::ReplayRecorder::pending_code = code;
        EXPECT_TRUE(game::LaunchLevel(engine(), code.level));
        const Figures figures = RunToEnd();
        // The replayed run names itself with the code it was played from.
        auto* recorder = game::ReplayRecorder::instance.get();
        EXPECT_TRUE(recorder && recorder->code() && *recorder->code() == code);
        // The recording stops with the run, so the results screen may stay open for ever.
        const int steps = recorder ? recorder->step_count() : 0;
        Frames(120);
        // The step count must stand still over 120 further frames.
        EXPECT_EQ(recorder ? recorder->step_count() : 0, steps);
        return figures;
    }
};

TEST_F(ReplayCodeRunTest, TheSameCodeGivesTheSameRunTwice) {
    const Figures first = Play(SomeCode());
    EXPECT_GT(first.score, 0);
    RestartEngine();
    EXPECT_EQ(Play(SomeCode()), first);
}

TEST_F(ReplayCodeRunTest, APlayersRunPlayedFromItsCodeGivesTheSameFigures) {
    ASSERT_TRUE(game::LaunchLevel(engine(), 0));
    // Waits before launching, so the code has to carry the moment of launch as well as the pose
    // and gauge.
    Frames(130);
    game::IngamePopup* hud = game::UIController::instace->IngamePopup.get();
    hud->BtnNextPose();
    hud->img_force->fill_amount = 0.9f;
    hud->BtnStartUp();
    const Figures played = RunToEnd();
    auto* recorder = game::ReplayRecorder::instance.get();
    ASSERT_TRUE(recorder && recorder->code());
    // A copy, because the code is needed after the engine that holds the recorder is restarted.
    const ReplayCode code = *recorder->code();
    EXPECT_EQ(code.pose, 1);
    // Exact equality: the gauge must come through unrounded, or the replay would start with a
    // different push.
    EXPECT_EQ(code.gauge, 0.9f);
    RestartEngine();
    EXPECT_EQ(Play(code), played);
}

}  // namespace
