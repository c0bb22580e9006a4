/*
 * Draws small scenes of shapes, text and lines on the headless device and compares single pixels,
 * bounds and counters with values worked out by hand. With the main camera as SetUp leaves it,
 * world point (x, y) falls on pixel (640 + 72x, 360 - 72y). ReadPixel shows the last frame drawn,
 * so a draw has to come between a change and the read. Other tests cover when text is rebuilt,
 * which camera is the main one, screenshots and overlays.
 */
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Color;
using engine::ShapeKind;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using render_test::Hex;
using render_test::Near;

class WorldRenderTest : public render_test::RenderTest {
public:
    // Each call makes a new object after the earlier ones, so where sorting order and z are equal,
    // the order of the calls decides what is in front.
    SpriteRenderer* Box(const std::string& name, Vec3 position, Vec2 size, Color color,
                        int order = 0, ShapeKind shape = ShapeKind::Box) {
        engine::GameObject* object = Make(name);
        object->transform()->set_position(position);
        auto* r = object->AddComponent<SpriteRenderer>();
        r->set_shape(shape);
        r->set_size(size);
        r->set_color(color);
        r->set_sorting_order(order);
        return r;
    }
};

const SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST_F(WorldRenderTest, PixelProbesOfASmallScene) {
    // The centre falls on (640 + 144, 360 - 72) = (784, 288). Half the box is 36 px, so the probe
    // at +30 is inside and the one at +40 outside.
    Box("red", {2, 1, 0}, {1, 1}, Color{1, 0, 0, 1});
    // Sorting order beats z and hierarchy: green (order 1, z -5, made later) is under blue.
    Box("blue", {-3, 0, 0}, {1, 1}, Color{0, 0, 1, 1}, 2);
    // The under box is 2 x 2 and the upper one 1 x 1, so a probe 50 px off centre, between 36 and
    // 72, meets the under box alone. The next two pairs use the same sizes.
    Box("green", {-3, 0, -5}, {2, 2}, Color{0, 1, 0, 1}, 1);
    // Same order: the smaller z is in front, whatever the hierarchy order.
    Box("front", {0, -3, -1}, {1, 1}, Color{1, 1, 1, 1});
    // Made after the front box on purpose: drawing by hierarchy order alone would put it on top.
    Box("back", {0, -3, 1}, {2, 2}, Color{1, 0, 0, 1});
    // Same order and z: the later object is in front.
    Box("first", {4, -3, 0}, {2, 2}, Color{1, 0, 0, 1});
    Box("second", {4, -3, 0}, {1, 1}, Color{0, 0, 1, 1});
    // The radius is 72 px. The probe 60 px across and 60 px up is about 85 px from the centre, so
    // it is outside the circle but inside the square that a box would fill.
    Box("circle", {-6, 3, 0}, {2, 2}, Color{0, 1, 0, 1}, 0, ShapeKind::Circle);

    system().DrawFrame();
    engine::test::TempDir shots;
    ASSERT_TRUE(device().SavePng((shots.path() / "render_probes.png").string()));
    struct Probe {
        int x, y;
        SDL_Color want;
        const char* what;
    };
    // 72 px per unit, origin at (640, 360), y down.
    const Probe kProbes[] = {
        {784, 288, kRed, "red box at (2, 1)"},
        {784 + 30, 288 + 30, kRed, "inside the red box"},
        {784 + 40, 288, kBlack, "right of the red box"},
        {424, 360, kBlue, "order 2 over order 1"},
        {424 + 50, 360, kGreen, "order 1 where order 2 is absent"},
        {640, 576, kWhite, "smaller z in front"},
        {640 + 50, 576, kRed, "larger z behind"},
        {928, 576, kBlue, "later sibling in front"},
        {928 + 50, 576, kRed, "earlier sibling behind"},
        {208, 144, kGreen, "circle centre"},
        {208 + 60, 144 - 60, kBlack, "outside the circle, inside its box"},
        {5, 5, kBlack, "background"},
    };
    for (const Probe& p : kProbes) {
        const SDL_Color got = device().ReadPixel(p.x, p.y);
        EXPECT_TRUE(Near(got, p.want)) << p.what << " at (" << p.x << ", " << p.y << "): got "
                                       << Hex(got) << ", want " << Hex(p.want);
    }
}

TEST_F(WorldRenderTest, DoublingTheViewSizeHalvesWhatIsDrawn) {
    Box("box", {0, 0, 0}, {2, 2}, Color{1, 0, 0, 1});
    struct Case {
        float view_size;
        int half_width_px;
    };
    // The view size is half the visible height, so one unit is 720 / (2 * size) pixels: 72 at size
    // 5 and 36 at size 10. The box reaches one unit from its centre, hence the same numbers.
    for (const Case& c : {Case{5, 72}, Case{10, 36}}) {
        camera().set_orthographic_size(c.view_size);
        system().DrawFrame();
        // Probing 2 px to either side of the edge avoids the edge pixels, where soft blending may
        // match neither colour.
        EXPECT_TRUE(Near(device().ReadPixel(640 + c.half_width_px - 2, 360), kRed)) << c.view_size;
        EXPECT_TRUE(Near(device().ReadPixel(640 + c.half_width_px + 2, 360), kBlack))
            << c.view_size;
        EXPECT_TRUE(Near(device().ReadPixel(640, 360 - c.half_width_px + 2), kRed)) << c.view_size;
        EXPECT_TRUE(Near(device().ReadPixel(640, 360 - c.half_width_px - 2), kBlack))
            << c.view_size;
    }
}

}  // namespace

namespace {

class TextAndLineTest : public WorldRenderTest {};

TEST_F(TextAndLineTest, ATextMeshIsRebuiltOncePerTextChangeNotPerColourOrFrame) {
    engine::GameObject* label = Make("txt_countdown_end");
    auto* text = label->AddComponent<engine::TextMesh>();
    text->set_text("3");
    text->set_font_size(1);
    Frames(1);
    // Later checks compare with this count, so they do not depend on how many builds the first
    // frame takes.
    const int start = device().texts().build_count();
    EXPECT_GE(start, 1);
    Frames(10);
    EXPECT_EQ(device().texts().build_count(), start);
    for (float a = 0; a <= 1; a += 0.1f) {  // the countdown fades the material colour in
        // Colour has to be applied without touching the mesh; otherwise each frame of a fade would
        // build the text again.
        text->set_color({1, 1, 1, a});
        Frames(1);
    }
    EXPECT_EQ(device().texts().build_count(), start);
    text->set_text("2");
    // Five frames for one change: the first may build, and the others must reuse the result.
    Frames(5);
    EXPECT_EQ(device().texts().build_count(), start + 1);
    text->set_text("1");
    Frames(5);
    EXPECT_EQ(device().texts().build_count(), start + 2);
}

TEST_F(TextAndLineTest, TextIsDrawnInItsColourAroundItsAnchor) {
    engine::GameObject* label = Make("label");
    label->transform()->set_position({2, 0, 0});
    auto* text = label->AddComponent<engine::TextMesh>();
    text->set_text("I");
    text->set_face(engine::FontFace::Bold);
    text->set_font_size(2);
    text->set_color({0, 1, 0, 1});
    // Middle centre at (2, 0): screen (784, 360), inside the bar of the "I".
    EXPECT_TRUE(Near(PixelAfterDraw(784, 360), kGreen)) << Hex(device().ReadPixel(784, 360));
    EXPECT_TRUE(Near(device().ReadPixel(784 + 60, 360), kBlack));
    text->set_anchor(engine::TextAnchor::MiddleLeft);  // the block now starts at x = 2
    // Just left of the anchor, where nothing may be drawn once the block begins there.
    EXPECT_TRUE(Near(PixelAfterDraw(784 - 10, 360), kBlack));
    const engine::WorldRect b = text->bounds();
    // The bounds have to move with the anchor, as the drawing does.
    EXPECT_NEAR(b.min.x, 2, 1e-4);
    EXPECT_GT(b.max.x, 2.3f);
}

TEST_F(TextAndLineTest, ALineRunsThroughItsPointsInWorldOrLocalSpace) {
    engine::GameObject* beam = Make("line1");
    beam->transform()->set_position({0, 2, 0});
    auto* line = beam->AddComponent<engine::LineRenderer>();
    line->set_position_count(2);
    // Points are world positions until use_world_space is turned off, so the object's own y = 2
    // does not move the line yet.
    line->SetPosition(0, {-4, 0, 0});
    line->SetPosition(1, {4, 0, 0});
    line->set_width(0.2f);
    line->set_color({1, 0, 0, 1});
    // World space: along y = 0 (screen row 360), 14 px thick.
    EXPECT_TRUE(Near(PixelAfterDraw(640, 360), kRed));
    // 0.2 units are 14.4 px, or 7.2 to each side of row 360, so a row 10 px away is clear.
    EXPECT_TRUE(Near(device().ReadPixel(640, 350), kBlack));
    EXPECT_TRUE(Near(device().ReadPixel(640 + 5 * 72, 360), kBlack)) << "ends at x = 4";
    line->set_use_world_space(false);  // now relative to the object at y = 2
    EXPECT_TRUE(Near(PixelAfterDraw(640, 360 - 144), kRed));
    EXPECT_TRUE(Near(device().ReadPixel(640, 360), kBlack));
    // The line has two points; reading an index past them gives the zero vector.
    EXPECT_EQ(line->GetPosition(5), Vec3(0));
}

TEST_F(TextAndLineTest, CameraMapsWorldAndScreenBothWays) {
    camera().transform()->set_position({10, -2, -10});
    camera().set_orthographic_size(2.5f);  // 144 px per unit
    // The point is one unit right of the camera and one above it, so 144 px each way from the
    // middle of the screen. z is the depth in front of the camera: 0 - (-10) = 10.
    const Vec3 screen = camera().WorldToScreenPoint({11, -1, 0});
    EXPECT_FLOAT_EQ(screen.x, 640 + 144);
    EXPECT_FLOAT_EQ(screen.y, 360 - 144);
    EXPECT_FLOAT_EQ(screen.z, 10);
    const Vec3 back = camera().ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, 11, 1e-4);
    EXPECT_NEAR(back.y, -1, 1e-4);
    const engine::WorldRect view = camera().view_rect();
    // Half the width is 2.5 * 16 / 9 = 4.44 units around x = 10, and the top edge is -2 + 2.5 =
    // 0.5.
    EXPECT_NEAR(view.min.x, 10 - 2.5f * 16 / 9, 1e-4);
    EXPECT_NEAR(view.max.y, 0.5f, 1e-4);
}

TEST_F(TextAndLineTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    engine::GameObject* other = Make("other");
    auto* second = other->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), &camera());
    // With no tagged camera left, the fixture's camera wins because it was enabled before the
    // second one.
    camera().game_object()->set_tag("Untagged");
    EXPECT_EQ(engine::Camera::main(), &camera()) << "first enabled";
    camera().set_enabled(false);
    EXPECT_EQ(engine::Camera::main(), second);
    // An inactive object rules its camera out just as a disabled component does. With none left
    // main() is null, so callers have to expect that.
    second->game_object()->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST_F(TextAndLineTest, ScreenshotsAreWrittenFromTheNextFrameAndDrawingCanBeSkipped) {
    Box("red", {0, 0, 0}, {2, 2}, Color{1, 0, 0, 1});
    system().set_rendering_enabled(false);
    Frames(2);
    // The device counts drawn frames, not engine frames, so two frames with drawing off leave it
    // at 0.
    EXPECT_EQ(device().frame(), 0u);
    engine::test::TempDir shots;
    const std::string path = (shots.path() / "shot.png").string();
    // This only notes the path; the next frame is drawn and saved, even though drawing is switched
    // off.
    system().RequestScreenshot(path);
    Frames(1);
    EXPECT_TRUE(system().last_screenshot_ok());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(device().frame(), 1u) << "drawn for the screenshot only";
    int overlay_calls = 0;
    // The overlay holds a reference to the local counter, so it has to be removed by its id before
    // the test ends.
    const int id = system().AddOverlay([&](engine::RenderDevice& d) {
        ++overlay_calls;
        d.FillRect({0, 0, 10, 10}, Color{0, 0, 1, 1});
    });
    system().set_rendering_enabled(true);
    Frames(1);
    EXPECT_EQ(overlay_calls, 1);
    EXPECT_TRUE(Near(device().ReadPixel(5, 5), kBlue)) << "overlays draw over the world";
    system().RemoveOverlay(id);
    Frames(1);
    EXPECT_EQ(overlay_calls, 1);
}

}  // namespace
