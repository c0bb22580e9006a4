/*
 * Checks how the UI system draws, places and hit-tests boxes on a canvas that the fixture makes
 * anew for each test. A test builds a small tree of rectangles, draws or runs a frame where it
 * needs one, then reads pixels, positions or hits back. Sizes are units of a 1920 x 1080 layout,
 * so at 1280 x 720 a unit is two thirds of a pixel.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Vec2;

class UiSystemTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(UiSystemTest, CanvasGroupAlphaMultipliesDownTheTree) {
    Device(1280, 720);
    engine::GameObject* outer = MakeBox("outer", canvas_, {0, 0}, {600, 600});
    engine::GameObject* inner = MakeBox("inner", outer, {0, 0}, {300, 300});
    inner->AddComponent<engine::Image>();
    outer->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    DrawUi();
    // The image draws white, so the outer 0.5 gives 255 * 0.5 = 127.5; the second group below
    // brings it to a quarter, near 64.
    EXPECT_NEAR(ui().device()->ReadPixel(640, 360).r, 128, 2);
    inner->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    DrawUi();
    EXPECT_NEAR(ui().device()->ReadPixel(640, 360).r, 64, 2);
    outer->GetComponent<engine::CanvasGroup>()->set_enabled(false);
    DrawUi();
    EXPECT_NEAR(ui().device()->ReadPixel(640, 360).r, 128, 2) << "a disabled group does nothing";
}

TEST_F(UiSystemTest, HiddenScreensAreSkippedAndPlacedAgainWhenShown) {
    engine::GameObject* popup = MakeBox("popup", canvas_, {0, 0}, {900, 600});
    engine::GameObject* close =
        MakeRect("close", popup, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80});
    close->AddComponent<engine::Image>();
    Frames(1);
    popup->SetActive(false);
    Frames(1);
    EXPECT_EQ(ui().draw_list_size(), 0u);
    // This point lies where the button was: at two thirds scale it spanned about x 880 to 933 and
    // y 167 to 220, and (930, 170) is inside.
    EXPECT_EQ(ui().FindUiElementAt({640 + 290, 360 - 190}), nullptr);

    // The window grows while the screen is hidden; shown again, its corner is right at once,
    // before any layout pass (game code reads positions right after opening a screen).
    ui().set_screen_size({1920, 1080});
    Frames(1);
    const int layouts = ui().layout_count();
    popup->SetActive(true);
    const Vec2 corner(close->transform()->position());
    EXPECT_NEAR(corner.x, 960 + 450 - 10, 1e-3f);
    EXPECT_NEAR(corner.y, 540 + 300 - 10, 1e-3f);
    EXPECT_EQ(ui().layout_count(), layouts);
    EXPECT_EQ(ui().FindUiElementAt(CenterOf(close)), close);
    close->GetComponent<engine::Image>()->set_enabled(false);
    EXPECT_EQ(ui().FindUiElementAt(CenterOf(close)), nullptr);
}

TEST_F(UiSystemTest, RaycastListsEveryHitTopmostFirst) {
    auto* back = MakeBox("back", canvas_, {0, 0}, {400, 400})->AddComponent<engine::Image>();
    auto* middle =
        MakeBox("middle", back->game_object(), {0, 0}, {200, 200})->AddComponent<engine::Image>();
    auto* side = MakeBox("side", canvas_, {500, 0}, {100, 100})->AddComponent<engine::Image>();
    // A child draws over its parent, so the middle box comes before the back one.
    EXPECT_EQ(ui().RaycastAll({640, 360}), (std::vector<engine::Graphic*>{middle, back}));
    EXPECT_EQ(ui().RaycastAll(CenterOf(side->game_object())),
              (std::vector<engine::Graphic*>{side}));
    EXPECT_FALSE(ui().ScreenCenterOf(Make("plain")).has_value());
}

TEST_F(UiSystemTest, WindowResizeLaysEverythingOutAgain) {
    engine::GameObject* corner =
        MakeRect("corner", canvas_, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {120, 60});
    // 120 x 60 units are 80 x 40 pixels here, which puts the centre 40 left of and 20 above the
    // corner.
    EXPECT_EQ(CenterOf(corner), Vec2(1280 - 40, 720 - 20));
    ui().set_screen_size({1920, 1080});
    EXPECT_EQ(CenterOf(corner), Vec2(1920 - 60, 1080 - 30));
}

}  // namespace
