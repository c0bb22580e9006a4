/*
 * Draws text on a headless device and judges it by pixels, drawn size and the number of texture
 * builds. The fixture makes a 1920 x 1080 device and a canvas; a test changes fields on one label,
 * calls DrawUi and then inspects the result. That order matters, because the pixels show the last
 * drawn frame. The frame is cleared to black first, so lit pixels come from the label.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/render/text_cache.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/engine/ui/ui_pixels.h"

namespace {

using engine::TextAnchor;
using engine::Vec2;
using ui_testing::CountLit;

class TextTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        Device(1920, 1080);
        canvas_ = MakeCanvas();
    }
    engine::Text* MakeText(const std::string& content, Vec2 size) {
        auto* text = MakeBox("label", canvas_, {0, 0}, size)->AddComponent<engine::Text>();
        text->text = content;
        return text;
    }
    // A running total for the current device, so later checks compare it with the first count.
    int builds() { return ui().device()->texts().build_count(); }
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(TextTest, TextureIsRebuiltOnlyWhenTheTextOrStyleChanges) {
    engine::Text* score = MakeText("Score: 0", {600, 100});
    DrawUi();
    const int first = builds();
    EXPECT_EQ(first, 1);
    for (int i = 0; i < 5; ++i) DrawUi();
    score->color = engine::Color::FromBytes(255, 0, 0);
    score->transform()->set_local_scale({1.2f, 1.2f, 1});
    DrawUi();
    EXPECT_EQ(builds(), first) << "colour and scale reuse the texture";

    score->text = "Score: 120";
    for (int i = 0; i < 3; ++i) DrawUi();
    EXPECT_EQ(builds(), first + 1);
    // A draw follows each of the two style changes, so each costs its own build: the new text,
    // bold and size together make first + 3.
    score->bold = true;
    DrawUi();
    score->font_size = 60;
    DrawUi();
    EXPECT_EQ(builds(), first + 3);
}

struct AlignCase {
    TextAnchor alignment;
    // Which thirds of the label's rectangle hold ink: [column], [row] (0 left / top).
    int column;
    int row;
};

const AlignCase kAlignCases[] = {
    {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 1, 0},
    {TextAnchor::UpperRight, 2, 0},   {TextAnchor::MiddleLeft, 0, 1},
    {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
    {TextAnchor::LowerLeft, 0, 2},    {TextAnchor::LowerCenter, 1, 2},
    {TextAnchor::LowerRight, 2, 2},
};

TEST_F(TextTest, NineWayAlignmentPlacesTheTextInItsRectangle) {
    // 900 x 300 rectangle, a text well under a third of it each way.
    engine::Text* label = MakeText("WW", {900, 300});
    label->font_size = 60;
    const int x0 = 960 - 450, y0 = 540 - 150;
    for (const AlignCase& c : kAlignCases) {
        label->alignment = c.alignment;
        DrawUi();
        // Going through the whole grid catches ink in a wrong cell as well as missing text. For
        // MiddleRight only column 2, row 1 may be lit: x 1110..1410, y 490..590.
        for (int col = 0; col < 3; ++col) {
            for (int row = 0; row < 3; ++row) {
                const int lit = CountLit(*ui().device(), x0 + col * 300, y0 + row * 100, 300, 100);
                const bool want = col == c.column && row == c.row;
                EXPECT_EQ(lit > 50, want) << "alignment " << static_cast<int>(c.alignment)
                                          << " cell " << col << "," << row << " lit " << lit;
            }
        }
    }
}

TEST_F(TextTest, WrapsAtItsWidthAndDrawsItsOutline) {
    engine::Text* label = MakeText("one two three four five six seven", {300, 400});
    label->font_size = 40;
    label->alignment = TextAnchor::UpperLeft;
    DrawUi();
    const Vec2 size = label->drawn_size();
    EXPECT_LE(size.x, 300);
    EXPECT_GE(size.y, 3 * 40) << "several lines";
    // The label spans x 810..1110, so this strip runs from its right edge to the edge of the
    // screen.
    EXPECT_EQ(CountLit(*ui().device(), 960 + 150, 0, 810, 1080), 0)
        << "nothing past the right edge";

    label->text = "RIDE";
    label->outline_width = 4;
    label->outline_color = engine::Color::FromBytes(0, 0, 255);
    label->color = engine::Color::FromBytes(255, 255, 0);
    DrawUi();
    engine::SurfacePtr pixels = ui().device()->ReadPixels();
    int blue = 0, yellow = 0;
    const auto* p = static_cast<const Uint8*>(pixels->pixels);
    // Only the top 100 rows of the label are scanned, which is where UpperLeft puts the single
    // line.
    for (int y = 340; y < 440; ++y) {
        for (int x = 810; x < 1110; ++x) {
            // Rows are pitch bytes apart, which may be more than width * 4. The thresholds below
            // leave out pixels where outline, fill and background blend.
            const Uint8* px = p + y * pixels->pitch + x * 4;
            if (px[2] > 200 && px[0] < 60) ++blue;
            if (px[0] > 200 && px[1] > 200 && px[2] < 60) ++yellow;
        }
    }
    EXPECT_GT(blue, 100);
    EXPECT_GT(yellow, 100);
}

TEST_F(TextTest, SharpAtItsNaturalSize) {
    // A text at scale 1 sits on whole pixels: its glyph edges are not smeared into many greys.
    engine::Text* label = MakeText("IIII", {400, 100});
    label->font_size = 60;
    // The fractional offset would leave the text between pixels if drawing did not snap it to
    // whole ones.
    label->rect_transform()->set_anchored_position({0.37f, 0.41f});
    DrawUi();
    engine::SurfacePtr pixels = ui().device()->ReadPixels();
    const auto* p = static_cast<const Uint8*>(pixels->pixels);
    int partial = 0, full = 0;
    // One row across the upright stems is enough: red up to 15 is background, above 240 is solid,
    // and anything between is a soft edge.
    for (int x = 700; x < 1220; ++x) {
        const Uint8 r = p[540 * pixels->pitch + x * 4];
        if (r > 240)
            ++full;
        else if (r > 15)
            ++partial;
    }
    EXPECT_GT(full, 0);
    EXPECT_LE(partial, full) << "stems are solid pixels with at most a soft edge";
}

TEST_F(TextTest, ColourAndFadeTweens) {
    engine::Text* label = MakeText("fade", {300, 100});
    engine::DOColor(label, engine::Color::FromBytes(255, 0, 0), 0.2f);
    RealSeconds(0.3);
    EXPECT_EQ(label->color, engine::Color::FromBytes(255, 0, 0));
    // The colour tween has ended by now, so the two do not write the colour together. The fade
    // must change alpha only, hence red stays 1.
    engine::DOFade(label, 0, 0.2f);
    RealSeconds(0.3);
    EXPECT_FLOAT_EQ(label->color.a, 0);
    EXPECT_FLOAT_EQ(label->color.r, 1);
    DrawUi();
    EXPECT_EQ(CountLit(*ui().device(), 0, 0, 1920, 1080), 0);
}

}  // namespace
