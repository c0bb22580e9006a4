/*
 * Runs the gallery scene from its file in a headless renderer and checks the result from several
 * sides. The scene must load without errors, a screenshot must succeed, the gallery must have one
 * cell for each art file, and two pixels must show the expected colours.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/art_gallery.h"
#include "engine/render/sprite_cache.h"
#include "engine/ui/ui_components.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using render_test::Hex;
using render_test::Near;

class GallerySceneTest : public render_test::RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        // The gallery's right side holds UI objects.
        engine::RegisterUiComponents();
        // The gallery brings its own camera.
        engine::DestroyImmediate(camera_->game_object());
    }
};

TEST_F(GallerySceneTest, ShowsEveryRendererKindAndEveryArtFile) {
    engine::Scene* scene = engine().scenes().LoadSceneFileNow("scenes/gallery.json");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(engine().scenes().last_errors().empty())
        << engine().scenes().last_errors().messages().front();
    Frames(30);
    engine::test::TempDir shots;
    // This only files a request; the frame run next carries it out, so the result is read after
    // that frame and the temporary directory has to live until then.
    system().RequestScreenshot((shots.path() / "render_gallery.png").string());
    Frames(1);
    EXPECT_TRUE(system().last_screenshot_ok());

    auto* gallery = engine::FindObjectOfType<engine::ArtGallery>();
    ASSERT_NE(gallery, nullptr);
    const auto svgs = engine::Assets::List("art", ".svg");
    const auto pngs = engine::Assets::List("art", ".png");
    // Comparing with the files on disk instead of a fixed number lets art be added without
    // touching the test. The check for more than 0 below rules out an empty listing matching an
    // empty gallery.
    EXPECT_EQ(gallery->cell_count(), static_cast<int>(svgs.size() + pngs.size()));
    EXPECT_GT(gallery->cell_count(), 0);

    // Camera view size 12 at the origin: 30 px per unit. The tilted red box sits at
    // (-19.5, 9.5); the background is #2b3a55.
    const SDL_Color box =
        device().ReadPixel(640 + static_cast<int>(-19.5f * 30), 360 - static_cast<int>(9.5f * 30));
    // The sample lands at (640 - 585, 360 - 285) = (55, 75): world y points up and pixel y down,
    // so the y offset is subtracted.
    EXPECT_TRUE(Near(box, SDL_Color{0xe0, 0x40, 0x40, 255})) << Hex(box);
    const SDL_Color background = device().ReadPixel(1270, 10);
    EXPECT_TRUE(Near(background, SDL_Color{0x2b, 0x3a, 0x55, 255})) << Hex(background);
}

}  // namespace
