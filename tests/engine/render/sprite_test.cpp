/*
 * Takes sprite art from a file or from SVG text in memory to pixels on the headless device. The
 * tests cover loading and its messages, the JSON side file, rasterising at stepped sizes, the
 * pixel budget of the raster cache and the draw through a SpriteRenderer. Missing or unreadable
 * art gives null plus a message in the AssetErrors passed in. The cache tests use the device's own
 * cache, so their raster counts start with the device that SetUp makes.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Sprite;
using engine::SpriteCache;

// A red rectangle of 200 x 100 pixels. Without a side file that is 2 x 1 world units.
constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
    R"(<rect x="0" y="0" width="200" height="100" fill="#ff0000"/></svg>)";

class SpriteTest : public render_test::RenderTest {};

TEST_F(SpriteTest, AMissingArtFileIsALoadErrorNamingIt) {
    engine::AssetErrors errors;
    EXPECT_EQ(engine::Assets::Load<Sprite>("art/ui/no_such_coin.svg", errors), nullptr);
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_NE(errors.messages()[0].find("art/ui/no_such_coin.svg: missing art file"),
              std::string::npos)
        << errors.messages()[0];
}

TEST_F(SpriteTest, ATemplateNamingMissingArtReportsFileObjectAndField) {
    engine::test::TempDir dir;
    std::ofstream(dir.path() / "missing_art.json") << R"({ "name": "Broken", "objects": [ { "name": "coin", "components": [
        { "type": "SpriteRenderer", "sprite": "art/ui/gone.svg" } ] } ] })";
    // The root is shared by all asset loading, so it is saved here and put back before the
    // assertions. A failing ASSERT returns from the test at once and would otherwise leave the
    // temporary directory as the root.
    const std::filesystem::path root = engine::Assets::root();
    engine::Assets::SetRoot(dir.path());
    engine().scenes().LoadSceneFileNow("missing_art.json");
    engine::Assets::SetRoot(root);
    const auto& messages = engine().scenes().last_errors().messages();
    ASSERT_FALSE(messages.empty());
    // File, field and art path are all looked for in the same message, because one line has to
    // lead the reader from the scene to the file that is absent.
    EXPECT_NE(messages[0].find("missing_art.json"), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("SpriteRenderer.sprite"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("art/ui/gone.svg: missing art file"), std::string::npos)
        << messages[0];
}

TEST_F(SpriteTest, UnreadableArtIsAnErrorToo) {
    engine::AssetErrors errors;
    EXPECT_EQ(Sprite::FromData("art/broken.png", "not a png", errors), nullptr);
    // ASSERT and not EXPECT: with an empty list the next line would read an element that does not
    // exist.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.messages()[0].find("art/broken.png: cannot read art file"), std::string::npos);
}

TEST_F(SpriteTest, AnSvgKnowsItsNativeSizeAndWorldSize) {
    engine::AssetErrors errors;
    auto sprite = Sprite::FromData("art/test.svg", kSvg, errors);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->vector());
    EXPECT_EQ(sprite->width(), 200);
    EXPECT_EQ(sprite->height(), 100);
    EXPECT_EQ(sprite->world_size(), engine::Vec2(2, 1)) << "100 pixels per unit";
    EXPECT_FALSE(sprite->sliced());
    auto coin = engine::Assets::Load<Sprite>("art/ui/coin.svg", errors);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width(), 128);
}

TEST_F(SpriteTest, RasterSizesAreQuantisedUpward) {
    struct Case {
        float pixels;
        int raster;
    };
    // Small sizes rise in steps of 8, so 8.5 becomes 16 and 63 becomes 64, while a size already on
    // a step (8, 64) is kept. Larger sizes take wider steps, such as 100 to 112, and 5000 ends at
    // the maximum.
    const Case kCases[] = {{1, 8},     {8, 8},       {8.5f, 16},
                           {63, 64},   {64, 64},     {65, 72},
                           {100, 112}, {1000, 1032}, {5000, SpriteCache::kMaxRasterSize}};
    for (const Case& c : kCases)
        EXPECT_EQ(SpriteCache::QuantiseSize(c.pixels), c.raster) << c.pixels;
    // Grows by 1 % a turn, so sizes between the steps are tried as well as those near them. The
    // extra 8 leaves room for one small step: at 100 px the result has to lie between 100 and 118.
    for (float px = 65; px < 2000; px *= 1.01f) {
        const int q = SpriteCache::QuantiseSize(px);
        EXPECT_GE(q, px);
        EXPECT_LE(q, px * 1.1f + 8) << "at most one step larger";
    }
}

TEST_F(SpriteTest, ASlowZoomRasterisesOnlyAtSteps) {
    engine::AssetErrors errors;
    auto sprite = Sprite::FromData("art/test.svg", kSvg, errors);
    SpriteCache& cache = device().sprites();
    const engine::Texture* first = cache.Get(*sprite, 200, 100);
    ASSERT_NE(first, nullptr);
    // Never smaller than drawn (the SVG loader may round a pixel up).
    EXPECT_GE(first->width(), 200);
    // One step of 9 % above 200 is 218, and the next multiple of 8 is 224.
    EXPECT_LE(first->width(), 224);
    // The height follows the 2:1 shape of the art; one pixel is allowed for rounding.
    EXPECT_NEAR(first->height(), first->width() / 2, 1);
    // 200 requests, for widths 200 to 399, of which all but a few must be met by rasters already
    // made.
    for (float w = 200; w < 400; w += 1) cache.Get(*sprite, w, w / 2);
    // 200 → 400 px is one octave: eight steps of 9 %, plus the first.
    EXPECT_LE(cache.raster_count(), 10);
    EXPECT_GE(cache.raster_count(), 8);
    const int before = cache.raster_count();
    // This size was already asked for in the loop above, so going back to it must find a raster
    // and make none.
    cache.Get(*sprite, 201, 100.5f);
    EXPECT_EQ(cache.raster_count(), before) << "cached";
}

TEST_F(SpriteTest, RastersBeyondTheBudgetAreReleasedOldestFirst) {
    engine::AssetErrors errors;
    auto sprite = Sprite::FromData("art/test.svg", kSvg, errors);
    SpriteCache& cache = device().sprites();
    // Even at the exact sizes the three rasters hold 5000 + 20000 + 39200 = 64200 pixels, which is
    // over this budget. Rounding up to the raster steps enlarges them further, so the newer two do
    // not fit together either and one remains.
    cache.set_budget_pixels(60000);
    cache.Get(*sprite, 100, 50);
    // Each request falls in a frame of its own, which is what makes one raster older than another.
    device().BeginFrame();
    cache.Get(*sprite, 200, 100);
    device().BeginFrame();
    cache.Get(*sprite, 280, 140);
    device().BeginFrame();  // over budget: the oldest go, not what the last frame drew
    EXPECT_EQ(cache.size(), 1u);
    const int before = cache.raster_count();
    cache.Get(*sprite, 280, 140);
    EXPECT_EQ(cache.raster_count(), before) << "the newest stays";
}

TEST_F(SpriteTest, ASideFileSetsPixelsPerUnitAndNineSliceBorder) {
    engine::test::TempDir root;
    const std::filesystem::path dir = root.path() / "art";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "panel.svg") << kSvg;
    // The side file is named after the whole art file name, extension included, with .json added.
    std::ofstream(dir / "panel.svg.json")
        << R"({ "pixels_per_unit": 50, "border": [10, 20, 30, 40] })";
    std::ofstream(dir / "bad.svg") << kSvg;
    std::ofstream(dir / "bad.svg.json") << R"({ "border": [10] })";
    engine::Assets::SetRoot(root.path());
    engine::AssetErrors errors;
    auto panel = engine::Assets::Load<Sprite>("art/panel.svg", errors);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(errors.empty());
    // 200 x 100 pixels at 50 pixels per unit.
    EXPECT_EQ(panel->world_size(), engine::Vec2(4, 2));
    EXPECT_TRUE(panel->sliced());
    // In the border array the top comes second and the bottom last.
    EXPECT_FLOAT_EQ(panel->border().top, 20);
    EXPECT_FLOAT_EQ(panel->border().bottom, 40);
    engine::Assets::Load<Sprite>("art/bad.svg", errors);
    ASSERT_FALSE(errors.empty());
    // The message names the side file and not the art, since the border with one number instead of
    // four stands there.
    EXPECT_NE(errors.messages()[0].find("art/bad.svg.json: border"), std::string::npos)
        << errors.messages()[0];
}

TEST_F(SpriteTest, SpriteRendererDrawsTheArtTintedAndFlipped) {
    engine::AssetErrors errors;
    // Left half red, right half blue.
    auto sprite = Sprite::FromData(
        "art/halves.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
        R"(<rect x="0" y="0" width="100" height="100" fill="#ff0000"/>)"
        R"(<rect x="100" y="0" width="100" height="100" fill="#0000ff"/></svg>)",
        errors);
    ASSERT_NE(sprite, nullptr);
    engine::GameObject* object = Make("halves");
    auto* r = object->AddComponent<engine::SpriteRenderer>();
    r->set_sprite(engine::AssetRef<Sprite>("art/halves.svg", sprite));
    // 2 x 1 units at 72 px per unit: x from 568 to 712.
    EXPECT_TRUE(render_test::Near(PixelAfterDraw(600, 360), SDL_Color{255, 0, 0, 255}));
    // Reads the frame already drawn. Only PixelAfterDraw draws, so it has to be the first read
    // after each change to the renderer.
    EXPECT_TRUE(render_test::Near(device().ReadPixel(680, 360), SDL_Color{0, 0, 255, 255}));
    r->set_flip_x(true);
    EXPECT_TRUE(render_test::Near(PixelAfterDraw(600, 360), SDL_Color{0, 0, 255, 255}));
    r->set_color({0, 1, 1, 1});  // tint: red * cyan = black, blue * cyan = blue
    EXPECT_TRUE(render_test::Near(PixelAfterDraw(680, 360), SDL_Color{0, 0, 0, 255}));
    EXPECT_TRUE(render_test::Near(device().ReadPixel(600, 360), SDL_Color{0, 0, 255, 255}));
    // The art is centred on the object, so 2 x 1 units reach from -1 to 1 and from -0.5 to 0.5.
    // Flip and tint leave the bounds as they were.
    EXPECT_NEAR(r->bounds().min.x, -1, 1e-5);
    EXPECT_NEAR(r->bounds().max.y, 0.5f, 1e-5);
}

}  // namespace
