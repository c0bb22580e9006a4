/*
 * Tests the drawing device by drawing into a headless 320 x 200 target and reading pixels back.
 * The fixture opens a frame before each test, so a test can draw at once. Shapes, blending,
 * clipping and nine-slice images are checked at points picked just inside or outside an edge. Text
 * goes through the device's text cache, where the tests watch the build count and the image sizes
 * to see when an image is reused, rebuilt or released.
 */
#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font_cache.h"
#include "engine/render/render_device.h"
#include "engine/render/text_cache.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::RenderDevice;
using engine::Vec2;
using render_test::Hex;
using render_test::Near;

const SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Gives each test its own device with a frame already begun; areas a test leaves undrawn read as
// black.
class RenderDeviceTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        device_ = RenderDevice::CreateHeadless(320, 200);
        ASSERT_NE(device_, nullptr);
        device_->BeginFrame();
    }
    void TearDown() override {
        // The device is released before the base fixture tears down, the reverse of the order in
        // SetUp.
        device_.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<RenderDevice> device_;
};

TEST_F(RenderDeviceTest, HeadlessDeviceHasTheAskedSizeAndClearsToItsColour) {
    EXPECT_TRUE(device_->headless());
    EXPECT_EQ(device_->width(), 320);
    EXPECT_EQ(device_->height(), 200);
    EXPECT_EQ(device_->sdl_window(), nullptr);
    device_->set_clear_color(Color{0, 0, 1, 1});
    // The new colour shows once a frame begins, because BeginFrame is what clears the target.
    device_->BeginFrame();
    EXPECT_TRUE(Near(device_->ReadPixel(0, 0), kBlue));
    EXPECT_TRUE(Near(device_->ReadPixel(319, 199), kBlue));
    // The last valid column is 319, so 320 is one past the edge; a zero alpha marks such a read,
    // as drawn pixels are opaque.
    EXPECT_EQ(device_->ReadPixel(320, 0).a, 0) << "outside the drawing area";
}

TEST_F(RenderDeviceTest, WithoutADisplayCreateFallsBackToHeadless) {
    // The tests run with the dummy video driver: no window can be shown.
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    // Capture starts before Create, or the fallback's log line would be missed.
    engine::Log::StartCapture();
    auto device = RenderDevice::Create({.width = 640, .height = 360});
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->headless());
    EXPECT_EQ(device->width(), 640);
    bool logged = false;
    for (const auto& line : engine::Log::Captured()) {
        logged = logged || line.text == "no display: running headless";
    }
    EXPECT_TRUE(logged);
}

TEST_F(RenderDeviceTest, TrianglesAndRectanglesLandOnTheirPixels) {
    // A right triangle with 100 px legs; its long side is the line x + y = 120. The point (30, 30)
    // sums to 60 and is inside, (100, 100) sums to 200 and is outside.
    const engine::Vertex triangle[3] = {
        engine::MakeVertex({10, 10}, Color{1, 0, 0, 1}),
        engine::MakeVertex({110, 10}, Color{1, 0, 0, 1}),
        engine::MakeVertex({10, 110}, Color{1, 0, 0, 1}),
    };
    device_->DrawGeometry(nullptr, triangle);
    device_->FillRect({200, 50, 40, 40}, Color{0, 0, 1, 1});
    EXPECT_TRUE(Near(device_->ReadPixel(30, 30), kRed));
    EXPECT_TRUE(Near(device_->ReadPixel(100, 100), kBlack)) << "beyond the hypotenuse";
    EXPECT_TRUE(Near(device_->ReadPixel(220, 70), kBlue));
    // The rectangle covers x from 200 up to 240, so 245 is just beyond it.
    EXPECT_TRUE(Near(device_->ReadPixel(245, 70), kBlack));
}

TEST_F(RenderDeviceTest, HalfTransparentColourBlendsWithWhatIsUnder) {
    device_->FillRect({0, 0, 50, 50}, Color{1, 0, 0, 1});
    device_->FillRect({0, 0, 50, 50}, Color{0, 0, 1, 0.5f});
    const SDL_Color c = device_->ReadPixel(25, 25);
    // Half of 255 is 127.5 for both the red left over and the blue added; the tolerance of 2
    // allows for rounding either way.
    EXPECT_NEAR(c.r, 127, 2);
    EXPECT_NEAR(c.b, 128, 2);
}

TEST_F(RenderDeviceTest, ClipRectanglesNestAndPopBack) {
    device_->PushClip({0, 0, 100, 100});
    device_->PushClip({50, 50, 100, 100});  // intersects to 50..100
    device_->FillRect({0, 0, 320, 200}, Color{1, 0, 0, 1});
    EXPECT_TRUE(Near(device_->ReadPixel(75, 75), kRed));
    // (40, 75) lies only in the first clip and (120, 75) only in the second, so both staying black
    // proves that the clips intersect rather than replace each other.
    EXPECT_TRUE(Near(device_->ReadPixel(40, 75), kBlack));
    EXPECT_TRUE(Near(device_->ReadPixel(120, 75), kBlack));
    device_->PopClip();
    device_->FillRect({0, 0, 320, 200}, Color{0, 0, 1, 1});
    // After one pop the first clip applies again: (40, 40) is inside it, while (150, 40) is still
    // cut off.
    EXPECT_TRUE(Near(device_->ReadPixel(40, 40), kBlue));
    EXPECT_TRUE(Near(device_->ReadPixel(150, 40), kBlack));
    device_->PopClip();

    // Disjoint clips leave nothing to draw in (SDL would read an empty rectangle as "no clip").
    device_->BeginFrame();
    device_->PushClip({0, 0, 10, 10});
    device_->PushClip({100, 100, 10, 10});
    device_->FillRect({0, 0, 320, 200}, Color{1, 0, 0, 1});
    device_->PopClip();
    device_->PopClip();
    // Each point lies inside one of the two clips, so a fill that honoured just one of them would
    // show up here.
    EXPECT_TRUE(Near(device_->ReadPixel(5, 5), kBlack));
    EXPECT_TRUE(Near(device_->ReadPixel(105, 105), kBlack));
}

TEST_F(RenderDeviceTest, SavePngWritesWhatWasDrawn) {
    device_->FillRect({0, 0, 160, 200}, Color{1, 0, 0, 1});
    engine::test::TempDir dir;
    const std::string path = (dir.path() / "save.png").string();
    ASSERT_TRUE(device_->SavePng(path));
    engine::SurfacePtr image(IMG_Load(path.c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 320);
    EXPECT_EQ(image->h, 200);
    // RGBA32 stores the bytes in the order r, g, b, a on any machine, so the checks below can
    // index them directly.
    engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0));
    const auto* p = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    // Pixel 300 of the top row, at 4 bytes each, is right of the red area that ends at 160.
    // Staying in row 0 avoids having to use the pitch.
    const Uint8* right = p + 300 * 4;
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[3], 255) << "the saved frame is opaque";
    // Directories can't be created under /proc, so the write fails whatever rights the test runs
    // with, and SavePng reports it by returning false.
    EXPECT_FALSE(device_->SavePng("/proc/no/such/dir/x.png"));
}

TEST_F(RenderDeviceTest, TextImagesAreBuiltOncePerKeyAndTintedWhenDrawn) {
    engine::TextCache& texts = device_->texts();
    engine::TextKey key{.text = "Score: 10", .pixel_size = 24};
    const engine::TextImage* first = texts.Get(key);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(texts.build_count(), 1);
    EXPECT_GT(first->width(), 60);
    EXPECT_GT(first->height(), 20);
    for (int frame = 0; frame < 10; ++frame) {
        device_->BeginFrame();
        // The cache hands out the same image while the key is unchanged. Colour and opacity are
        // passed to DrawText and aren't part of the key, so varying them each frame causes no
        // build.
        EXPECT_EQ(texts.Get(key), first);
        device_->DrawText(*first, {0, 0}, Color{1, 0, 0, float(frame) / 10});  // colour is free
    }
    EXPECT_EQ(texts.build_count(), 1);

    struct Change {
        const char* what;
        void (*apply)(engine::TextKey&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers held in Change.
    const Change kChanges[] = {
        {"text", [](engine::TextKey& k) { k.text = "Score: 11"; }},
        {"size", [](engine::TextKey& k) { k.pixel_size = 25; }},
        {"face", [](engine::TextKey& k) { k.face = engine::FontFace::Bold; }},
        {"outline", [](engine::TextKey& k) { k.outline = 2; }},
        {"alignment", [](engine::TextKey& k) { k.align = engine::TextAlign::Right; }},
    };
    int builds = 1;
    for (const Change& change : kChanges) {
        // Changes pile up on one key, so each step yields a combination not asked for before and
        // must cost exactly one build, with the second request free.
        change.apply(key);
        ASSERT_NE(texts.Get(key), nullptr) << change.what;
        EXPECT_EQ(texts.build_count(), ++builds) << change.what;
        texts.Get(key);
        EXPECT_EQ(texts.build_count(), builds) << change.what << " asked twice";
    }
    // The outline of 2 set by an earlier change is still in the key, so the image carries an
    // outline texture.
    EXPECT_NE(texts.Get(key)->outline_texture, nullptr);
    EXPECT_EQ(texts.Get(engine::TextKey{.text = ""}), nullptr);
}

TEST_F(RenderDeviceTest, AnOutlinedTextBreaksItsOutlineOnTheSameLinesAsItsFill) {
    engine::TextCache& texts = device_->texts();
    engine::FontCache& fonts = device_->fonts();
    const std::string words = "SPIN NOW";
    const int one_line = static_cast<int>(fonts.Measure(words, engine::FontFace::Bold, 40).x);
    // Wrap widths just above the fill's one-line width: the wider outline glyphs no longer fit
    // there, and breaking on their own they would take a second line.
    for (int slack : {1, 3, 6}) {
        // An outline of 4 makes the outlined text about 8 px wider than the fill, more than any of
        // the slacks 1, 3 and 6, so the outline wouldn't fit the wrap width by itself.
        engine::TextKey key{.text = words, .face = engine::FontFace::Bold, .pixel_size = 40,
                            .outline = 4, .wrap_width = one_line + slack};
        const engine::TextImage* image = texts.Get(key);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->outline_texture, nullptr);
        const int line = fonts.LineHeight(engine::FontFace::Bold, 40);
        // Less than two line heights means that the fill stayed on one line.
        EXPECT_LT(image->fill->height(), 2 * line) << "slack " << slack << ": fill on one line";
        // The outline image is larger by the outline on top and bottom, here 8 px. An extra line
        // would make the difference far greater.
        EXPECT_EQ(image->outline_texture->height(), image->fill->height() + 2 * key.outline)
            << "slack " << slack;
    }
    // A narrow box still breaks both the same way.
    engine::TextKey narrow{.text = words, .face = engine::FontFace::Bold, .pixel_size = 40,
                           .outline = 4, .wrap_width = one_line / 2 + 10};
    // About half the width can't hold both words, so the fill has to wrap, and the same height
    // rule shows that the outline wrapped with it.
    const engine::TextImage* image = texts.Get(narrow);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->fill->height(), fonts.LineHeight(engine::FontFace::Bold, 40));
    EXPECT_EQ(image->outline_texture->height(), image->fill->height() + 2 * narrow.outline);
}

TEST_F(RenderDeviceTest, TextImagesNotDrawnForAWhileAreReleased) {
    engine::TextCache& texts = device_->texts();
    texts.Get({.text = "kept"});
    texts.Get({.text = "dropped"});
    // Runs kKeepFrames + 2 frames, enough for the text asked for only once to pass its keep time.
    // The other is requested every frame, which renews it.
    for (std::uint64_t i = 0; i <= engine::TextCache::kKeepFrames + 1; ++i) {
        device_->BeginFrame();
        texts.Get({.text = "kept"});
    }
    EXPECT_EQ(texts.size(), 1u);
    const int builds = texts.build_count();
    texts.Get({.text = "kept"});
    // An unchanged build count shows that the surviving entry is the requested text, not the
    // abandoned one.
    EXPECT_EQ(texts.build_count(), builds);
}

TEST_F(RenderDeviceTest, DrawnTextShowsItsColourInsideTheGlyphs) {
    const engine::TextImage* text =
        device_->texts().Get({.text = "I", .face = engine::FontFace::Bold, .pixel_size = 100});
    ASSERT_NE(text, nullptr);
    device_->DrawText(*text, {100, 0}, Color{0, 0, 1, 1});
    // The bold "I" is a bar down the middle of its image.
    const SDL_Color middle = device_->ReadPixel(100 + text->width() / 2, text->height() / 2);
    EXPECT_TRUE(Near(middle, kBlue)) << Hex(middle);
    // Five pixels right of the image, the background must be untouched.
    EXPECT_TRUE(Near(device_->ReadPixel(100 + text->width() + 5, text->height() / 2), kBlack));
}

TEST_F(RenderDeviceTest, NineSliceKeepsItsCornersAndStretchesTheMiddle) {
    // A 30 x 30 texture: red 10 px frame around a blue centre.
    engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32));
    // The whole surface is filled red first, then the centre is painted over, which leaves the
    // frame.
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    const SDL_Rect centre{10, 10, 10, 10};
    SDL_FillRect(s.get(), &centre, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    auto texture = device_->CreateTexture(*s);
    ASSERT_NE(texture, nullptr);
    // The target spans x 20 to 220 and y 20 to 120 with 10 px borders. Stretching the texture as a
    // whole would make the left border about 67 px wide, so the point (35, 70), 15 px in, would be
    // red instead of blue.
    device_->DrawNineSlice(*texture, {10, 10, 10, 10}, {20, 20, 200, 100}, {10, 10, 10, 10});
    EXPECT_TRUE(Near(device_->ReadPixel(25, 25), kRed)) << "corner";
    EXPECT_TRUE(Near(device_->ReadPixel(120, 25), kRed)) << "top edge keeps 10 px";
    EXPECT_TRUE(Near(device_->ReadPixel(120, 70), kBlue)) << "centre stretched";
    EXPECT_TRUE(Near(device_->ReadPixel(35, 70), kBlue)) << "centre reaches 10 px from the edge";
    EXPECT_TRUE(Near(device_->ReadPixel(215, 70), kRed)) << "right edge";
}

}  // namespace
