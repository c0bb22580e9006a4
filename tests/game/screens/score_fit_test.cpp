#include <string>

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/run/ingame_popup.h"
#include "game/screens/complete_popup.h"
#include "tests/game/screens/flow_test.h"

namespace {

/// Long scores on the HUD and the results screen: every score up to 9,999,999 stays inside
/// its panel, drawn smaller where it has to be.
class ScoreFitTest : public flow_test::FlowTest {
public:
    /// Draws a frame (a screenshot is the one call that draws in a headless test).
    void Draw() { Script("screenshot " + testing::TempDir() + "score_fit.png"); }

    static bool Inside(const engine::RectF& inner, const engine::RectF& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.w <= outer.x + outer.w + 0.5f &&
               inner.y + inner.h <= outer.y + outer.h + 0.5f;
    }

    /// The text is drawn no wider than its rectangle, and the rectangle lies in `panel`.
    void ExpectFits(engine::Text& text, engine::GameObject* panel) {
        SCOPED_TRACE(text.name() + " \"" + text.text + "\"");
        ASSERT_GT(text.drawn_size().x, 0) << "drawn";
        EXPECT_LE(text.drawn_size().x, text.rect_transform()->rect().size().x + 0.5f);
        engine::UiSystem* ui = engine::UiSystem::current();
        const auto box = ui->ScreenRectOf(text.game_object());
        const auto back = ui->ScreenRectOf(panel);
        ASSERT_TRUE(box && back);
        EXPECT_TRUE(Inside(*box, *back));
    }
};

const char* const kScores[] = {"0", "99999", "100000", "1234567", "9999999"};

TEST_F(ScoreFitTest, HudScoresUpToSevenDigitsFitTheirPanel) {
    ui().HomePopup->game_object()->SetActive(false);
    game::IngamePopup& hud = *ui().IngamePopup;
    hud.Show();
    Frames(20);
    engine::GameObject* panel = hud.transform()->Find("main/top/score_back")->game_object();
    for (const char* score : kScores) {
        hud.UpdateScore(std::stoi(score));
        hud.txt_best_score->text = std::string("Best Score: ") + score;
        Draw();
        ExpectFits(*hud.txt_score, panel);
        ExpectFits(*hud.txt_best_score, panel);
    }
    // A short score keeps its full size: only what would spill is drawn smaller.
    hud.UpdateScore(12);
    Draw();
    const int short_size = hud.txt_score->text_key().pixel_size;
    hud.UpdateScore(9999999);
    Draw();
    EXPECT_LT(hud.txt_score->text_key().pixel_size, short_size);
}

TEST_F(ScoreFitTest, ResultsScoresUpToSevenDigitsFitTheWindow) {
    game::CompletePopup& results = *ui().CompletePopup;
    results.game_object()->SetActive(true);
    Frames(20);
    engine::GameObject* window = results.transform()->Find("main/window")->game_object();
    engine::Text* texts[] = {results.txt_score.get(), results.txt_damage_score.get(),
                             results.txt_air_time_score.get(), results.txt_flip_score.get(),
                             results.txt_bone_breaking_score.get(), results.txt_coin.get()};
    for (const char* score : kScores) {
        for (engine::Text* text : texts) {
            ASSERT_NE(text, nullptr);
            text->text = score;
        }
        Draw();
        for (engine::Text* text : texts) ExpectFits(*text, window);
    }
}

}  // namespace
