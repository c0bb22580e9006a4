/*
 * Draws images on a device of 1920 by 1080 and checks the result by reading pixels back. The
 * fixture puts images on a canvas whose units match screen pixels at this size, centred at (960,
 * 540) unless moved. A test changes the fields of an image, draws the UI and then samples single
 * points or counts lit pixels. Geometry, the reuse of vertices and the order of hits are also
 * checked through the image and the UI directly.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/engine/ui/ui_pixels.h"

namespace {

using engine::FillMethod;
using engine::FillOrigin;
using engine::Vec2;
using ui_testing::CountLit;
using ui_testing::Hex;
using ui_testing::Near;

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

class ImageTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        // The tests that load sprites through Assets need the loader registered first.
        engine::RegisterSpriteLoader();
        Device(1920, 1080);
        canvas_ = MakeCanvas();
    }
    engine::Image* MakeImage(Vec2 size, Vec2 anchored = {0, 0}) {
        return MakeBox("image", canvas_, anchored, size)->AddComponent<engine::Image>();
    }
    engine::GameObject* canvas_ = nullptr;
};

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float fill;
    Vec2 size;
    // Offsets from the image's centre in screen pixels (y down): lit, then dark.
    Vec2 lit[2];
    Vec2 dark[2];
    // Share of the image's area expected to be lit, within 0.01. A radial fill goes by angle, so
    // away from the quarter turns area and fill differ slightly: a wedge of 0.8 covers about 0.79
    // of a square.
    float lit_fraction;
};

// The sample points sit on both sides of the edge of the fill. A quarter of a width of 400 lights
// x from -200 to -100, so -110 is lit and -90 dark. A fill of 0.8 clockwise from the right sweeps
// 288 degrees and leaves dark the 72 degrees just above the right-hand axis, where (60, -20) lies
// at about 18 degrees.
const FillCase kFillCases[] = {
    {"horizontal from the left",
     FillMethod::Horizontal,
     FillOrigin::Left,
     true,
     0.25f,
     {400, 200},
     {{-180, 0}, {-110, 80}},
     {{-90, 0}, {150, -50}},
     0.25f},
    {"horizontal from the right",
     FillMethod::Horizontal,
     FillOrigin::Right,
     true,
     0.25f,
     {400, 200},
     {{180, 0}, {110, -80}},
     {{90, 0}, {-150, 50}},
     0.25f},
    {"vertical from the bottom",
     FillMethod::Vertical,
     FillOrigin::Bottom,
     true,
     0.25f,
     {200, 400},
     {{0, 180}, {-80, 110}},
     {{0, 90}, {50, -150}},
     0.25f},
    {"radial from the top, clockwise",
     FillMethod::Radial360,
     FillOrigin::Top,
     true,
     0.25f,
     {200, 200},
     {{50, -50}, {10, -90}},
     {{-50, -50}, {50, 50}},
     0.25f},
    {"radial from the top, counter-clockwise",
     FillMethod::Radial360,
     FillOrigin::Top,
     false,
     0.25f,
     {200, 200},
     {{-50, -50}, {-10, -90}},
     {{50, -50}, {-50, 50}},
     0.25f},
    {"radial quarter of a wide rectangle",
     FillMethod::Radial360,
     FillOrigin::Top,
     true,
     0.25f,
     {400, 200},
     {{150, -80}, {20, -20}},
     {{-150, -80}, {150, 80}},
     0.25f},
    {"radial from the bottom, half",
     FillMethod::Radial360,
     FillOrigin::Bottom,
     true,
     0.5f,
     {200, 200},
     {{-50, 50}, {-50, -50}},
     {{50, 50}, {50, -50}},
     0.5f},
    {"radial past three quarters",
     FillMethod::Radial360,
     FillOrigin::Right,
     true,
     0.8f,
     {200, 200},
     {{50, 50}, {-50, -50}},
     {{60, -20}, {20, -60}},
     0.8f},
};

TEST_F(ImageTest, FilledImagesDrawTheirFraction) {
    // One image serves all the cases, so each draw also has to pick up the new size, method,
    // origin, direction and amount, and keep nothing of the case before.
    engine::Image* image = MakeImage({200, 200});
    image->type = engine::ImageType::Filled;
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(c.name);
        image->rect_transform()->set_size_delta(c.size);
        image->fill_method = c.method;
        image->fill_origin = c.origin;
        image->fill_clockwise = c.clockwise;
        image->fill_amount = c.fill;
        DrawUi();
        const Vec2 center(960, 540);
        for (Vec2 p : c.lit) {
            const SDL_Color got = ui().device()->ReadPixel(static_cast<int>(center.x + p.x),
                                                           static_cast<int>(center.y + p.y));
            EXPECT_TRUE(Near(got, kWhite)) << "lit at " << p.x << "," << p.y << ": " << Hex(got);
        }
        for (Vec2 p : c.dark) {
            const SDL_Color got = ui().device()->ReadPixel(static_cast<int>(center.x + p.x),
                                                           static_cast<int>(center.y + p.y));
            EXPECT_TRUE(Near(got, kBlack)) << "dark at " << p.x << "," << p.y << ": " << Hex(got);
        }
        // Top left corner of the image on the screen: a size of 400 by 200 gives (760, 440).
        const int x0 = 960 - static_cast<int>(c.size.x / 2),
                  y0 = 540 - static_cast<int>(c.size.y / 2);
        const float area = c.size.x * c.size.y;
        const int lit = CountLit(*ui().device(), x0, y0, static_cast<int>(c.size.x),
                                 static_cast<int>(c.size.y));
        // The area is a float, so this division keeps its fraction: 20000 lit pixels of 400 * 200
        // give 0.25. Counting catches wrong shapes that happen to pass the four sample points.
        EXPECT_NEAR(lit / area, c.lit_fraction, 0.01f);
        // Nothing outside the rectangle.
        EXPECT_EQ(CountLit(*ui().device(), 0, 0, 1920, 1080), lit);
    }
}

TEST_F(ImageTest, FillTweenAndEmptyFill) {
    engine::Image* gauge = MakeImage({400, 100});
    gauge->type = engine::ImageType::Filled;
    gauge->fill_amount = 0;
    DrawUi();
    EXPECT_EQ(CountLit(*ui().device(), 0, 0, 1920, 1080), 0);

    engine::DOFillAmount(gauge, 1, 1.0f).SetEase(engine::Ease::Linear);
    RealSeconds(0.5);
    // One frame moves the linear tween by 1/60, about 0.017, so the tolerance allows for a
    // difference of one frame.
    EXPECT_NEAR(gauge->fill_amount, 0.5f, 0.03f);
    RealSeconds(0.6);
    EXPECT_FLOAT_EQ(gauge->fill_amount, 1);
    DrawUi();
    // The full gauge covers 40000 pixels; the 400 allowed are 1 percent, for pixels along the
    // edges.
    EXPECT_NEAR(CountLit(*ui().device(), 0, 0, 1920, 1080), 400 * 100, 400);
}

TEST_F(ImageTest, SlicedImageKeepsItsBordersAndSimpleStretchesThem) {
    engine::AssetErrors errors;
    auto panel = engine::Assets::Load<engine::Sprite>("art/ui/panel.svg", errors);
    ASSERT_NE(panel, nullptr);
    // Stops here if the sprite has no border, since the edge checks below would then say nothing
    // about slicing.
    ASSERT_TRUE(panel->sliced()) << "art/ui/panel.svg.json gives the 9-slice border";
    engine::Image* image = MakeImage({800, 300});
    image->sprite = engine::AssetRef<engine::Sprite>("art/ui/panel.svg", panel);
    // The panel's dark outline is its outer 8 native pixels; the light rim follows.
    const int left = 960 - 400, top = 540 - 150;
    // Takes offsets from the image's top left corner. Dark means low red and low green; blue is
    // left out of the test.
    auto outline_at = [&](int dx, int dy) {
        const SDL_Color c = ui().device()->ReadPixel(left + dx, top + dy);
        return c.r < 60 && c.g < 60;
    };
    image->type = engine::ImageType::Sliced;
    // The white background keeps anything outside the panel from passing as its dark outline.
    DrawUi(engine::Color::White());
    EXPECT_TRUE(outline_at(4, 150)) << "left edge, middle";
    EXPECT_FALSE(outline_at(15, 150)) << "rim inside the left edge";
    EXPECT_TRUE(outline_at(400, 4)) << "top edge, middle";
    // The image is 800 wide, so 795 lies 5 pixels from the right edge, inside the 8 of the
    // outline, and 785 lies 15 from it, on the rim.
    EXPECT_TRUE(outline_at(795, 150)) << "right edge, middle";
    EXPECT_FALSE(outline_at(785, 150));
    EXPECT_TRUE(Near(ui().device()->ReadPixel(960, 540), {0xf6, 0xf7, 0xfa, 255}, 6))
        << "light face";

    image->type = engine::ImageType::Simple;
    DrawUi(engine::Color::White());
    // Stretched 800/256 across, the outline widens to 25 px.
    EXPECT_TRUE(outline_at(15, 150));
    EXPECT_TRUE(outline_at(785, 150));
}

TEST_F(ImageTest, NativeSizeAndPreservedAspect) {
    engine::AssetErrors errors;
    auto gauge = engine::Assets::Load<engine::Sprite>("art/ui/gauge_frame.svg", errors);
    ASSERT_NE(gauge, nullptr);
    engine::Image* image = MakeImage({100, 100});
    image->sprite = engine::AssetRef<engine::Sprite>("art/ui/gauge_frame.svg", gauge);
    image->SetNativeSize();
    EXPECT_EQ(image->rect_transform()->size_delta(), Vec2(640, 112));

    // A native size of 640 by 112 fitted into 640 by 640 is limited by the width, so the height
    // stays 112, which is 56 to either side of the centred pivot.
    image->rect_transform()->set_size_delta({640, 640});
    image->preserve_aspect = true;
    const engine::UiRect drawn = image->DrawnRect(image->rect_transform()->rect());
    EXPECT_EQ(drawn.min, Vec2(-320, -56));
    EXPECT_EQ(drawn.max, Vec2(320, 56));
    image->color = engine::Color::FromBytes(0, 0, 0, 0);
    // With the pivot on the bottom edge the rectangle runs from y 0 upwards, and the drawn part
    // has to sit at that edge, not in the middle of the spare height.
    image->rect_transform()->set_pivot({0.5f, 0});
    const engine::UiRect bottom = image->DrawnRect(image->rect_transform()->rect());
    EXPECT_EQ(bottom.min, Vec2(-320, 0)) << "kept at the pivot";
}

TEST_F(ImageTest, UnchangedImagesKeepTheirVertices) {
    engine::Image* image = MakeImage({300, 100});
    DrawUi();
    DrawUi();
    DrawUi();
    // Three draws with nothing changed share the vertices built by the first.
    EXPECT_EQ(image->mesh_builds(), 1);
    image->fill_amount = 0.5f;  // not Filled: no visible change, but the input changed
    image->color = engine::Color::FromBytes(255, 0, 0);
    DrawUi();
    // Two fields changed before one draw cost a single rebuild, not one for each field.
    EXPECT_EQ(image->mesh_builds(), 2);
    EXPECT_TRUE(Near(ui().device()->ReadPixel(960, 540), {255, 0, 0, 255}));
    // The scale is no field of the image, yet it must also cause a rebuild. The width goes from
    // 300 to 600, so a point 280 from the centre, outside before, is now covered.
    image->transform()->set_local_scale({2, 2, 1});
    DrawUi();
    EXPECT_EQ(image->mesh_builds(), 3);
    EXPECT_TRUE(Near(ui().device()->ReadPixel(960 + 280, 540), {255, 0, 0, 255})) << "scaled twice";
}

TEST_F(ImageTest, CanvasOrderAndHierarchyOrderDecideWhatIsOnTop) {
    engine::Image* bottom = MakeImage({200, 200});
    bottom->color = engine::Color::FromBytes(255, 0, 0);
    // Same size and place as the first image but made later, so it is the later sibling and covers
    // it.
    engine::Image* top = MakeImage({200, 200});
    top->color = engine::Color::FromBytes(0, 255, 0);
    DrawUi();
    EXPECT_TRUE(Near(ui().device()->ReadPixel(960, 540), {0, 255, 0, 255}));
    // Finding the graphic under a point must follow the drawing order, or a press would go to
    // something other than what is seen there.
    EXPECT_EQ(ui().FindGraphicAt({960, 540}), top);

    // A second canvas with a higher sorting order draws over the first, whatever its place.
    engine::GameObject* popup_canvas = MakeCanvas("popups");
    // First place in the hierarchy would put this canvas underneath, so only the sorting order can
    // bring it to the top.
    popup_canvas->transform()->SetSiblingIndex(0);
    popup_canvas->GetComponent<engine::Canvas>()->sorting_order = 5;
    auto* over = MakeBox("over", popup_canvas, {0, 0}, {100, 100})->AddComponent<engine::Image>();
    over->color = engine::Color::FromBytes(0, 0, 255);
    DrawUi();
    EXPECT_TRUE(Near(ui().device()->ReadPixel(960, 540), {0, 0, 255, 255}));
    EXPECT_EQ(ui().FindGraphicAt({960, 540}), over);
    // This point is 90 pixels from the centre: outside the upper box, which reaches 50, and still
    // inside the green one, which reaches 100. A higher canvas takes hits only where it has a
    // graphic.
    EXPECT_EQ(ui().FindGraphicAt({1050, 540}), top);
}

}  // namespace
