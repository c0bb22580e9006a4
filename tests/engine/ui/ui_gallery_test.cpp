#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/ui/ui_pixels.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Input;
using engine::Vec2;
using ui_testing::Hex;
using ui_testing::Near;

// The whole presentation stack as the game runs it: render system, UI drawn as its overlay,
// input. The gallery's world content fills the left 60 % of the view, the UI the right 40 %.
class UiGalleryTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        auto device = engine::RenderDevice::CreateHeadless(1280, 720);
        ASSERT_NE(device, nullptr);
        engine().AddSystem(std::make_unique<engine::InputSystem>());
        render_ = engine().AddSystem(std::make_unique<engine::RenderSystem>(std::move(device)));
        ui_ = engine().AddSystem(std::make_unique<engine::UiSystem>(*render_));
    }
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }

    engine::RenderSystem* render_ = nullptr;
    engine::UiSystem* ui_ = nullptr;
};

TEST_F(UiGalleryTest, ShowsTheUiElementsBesideTheWorld) {
    engine::Scene* scene = engine().scenes().LoadSceneFileNow("scenes/gallery.json");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(engine().scenes().last_errors().empty())
        << engine().scenes().last_errors().messages().front();
    Frames(2);

    // Show the button states: hover one with the mouse, hold another down.
    engine::GameObject* hover = Find("ui_gallery/panel/buttons/btn_highlighted");
    engine::GameObject* pressed = Find("ui_gallery/panel/buttons/btn_pressed");
    ASSERT_NE(hover, nullptr);
    ASSERT_NE(pressed, nullptr);
    hover->GetComponent<engine::Button>()->OnPointerEnter({});
    Input::InjectPointerDown(*ui_->ScreenCenterOf(pressed));
    // Scroll the level list a little so that a row is cut by the viewport's edge.
    Input::InjectScroll(*ui_->ScreenCenterOf(Find("ui_gallery/panel/scroll")), -1);
    Frames(20);
    engine::test::TempDir shots;
    render_->RequestScreenshot((shots.path() / "ui_gallery.png").string());
    Frames(1);
    ASSERT_TRUE(render_->last_screenshot_ok());

    engine::RenderDevice& device = render_->device();
    render_->DrawFrame();
    // The world's background still shows on the left; the UI panel covers the right 40 %.
    EXPECT_TRUE(Near(device.ReadPixel(700, 700), {0x2b, 0x3a, 0x55, 255}))
        << Hex(device.ReadPixel(700, 700));
    EXPECT_FALSE(Near(device.ReadPixel(1000, 700), {0x2b, 0x3a, 0x55, 255}));
    const engine::RectF panel = *ui_->ScreenRectOf(Find("ui_gallery/panel"));
    EXPECT_NEAR(panel.x, 768 + 8, 0.01f);
    EXPECT_NEAR(panel.w, 512 - 16, 0.01f);
    // The pressed button shows the pressed tint, the disabled one its grey.
    EXPECT_EQ(pressed->GetComponent<engine::Button>()->CurrentState(),
              engine::Button::State::Pressed);
    EXPECT_EQ(pressed->GetComponent<engine::Image>()->tint(),
              pressed->GetComponent<engine::Button>()->colors.pressed_color);
    auto* scroll = Find("ui_gallery/panel/scroll")->GetComponent<engine::ScrollRect>();
    EXPECT_LT(scroll->vertical_normalized_position(), 1);
    Input::InjectPointerUp();
    Frames(1);
}

}  // namespace

namespace {

// A spin wheel (ten labelled sectors on a turning disc) and a popup caught in its opening
// scale: rotation and scale reach images and texts alike.
TEST_F(UiGalleryTest, TurnedAndScaledElementsDrawWhereTheyAre) {
    engine::GameObject* canvas = Make("canvas");
    canvas->AddComponent<engine::Canvas>();
    auto box = [&](const std::string& name, engine::GameObject* parent, Vec2 pos, Vec2 size) {
        engine::GameObject* go = Make(name, parent);
        auto* rt = engine::RectTransform::Of(go);
        rt->set_anchored_position(pos);
        rt->set_size_delta(size);
        return go;
    };
    engine::GameObject* wheel = box("wheel", canvas, {-420, 0}, {700, 700});
    auto* disc = wheel->AddComponent<engine::Image>();
    disc->color = engine::Color::FromBytes(60, 70, 110);
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* arm = box("sector" + std::to_string(i), wheel, {0, 0}, {0, 0});
        arm->transform()->set_local_euler_angles({0, 0, 36.0f * i});
        engine::GameObject* label = box("text", arm, {0, 250}, {200, 60});
        auto* text = label->AddComponent<engine::Text>();
        text->text = "+" + std::to_string(100 * (i + 1));
        text->font_size = 40;
        text->bold = true;
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->color = i == 0 ? engine::Color::FromBytes(255, 210, 63) : engine::Color::White();
    }
    wheel->transform()->set_local_euler_angles({0, 0, -90});

    engine::GameObject* popup = box("popup", canvas, {450, 0}, {700, 500});
    auto* panel = popup->AddComponent<engine::Image>();
    engine::AssetErrors errors;
    panel->sprite = engine::AssetRef<engine::Sprite>(
        "art/ui/panel.svg", engine::Assets::Load<engine::Sprite>("art/ui/panel.svg", errors));
    panel->type = engine::ImageType::Sliced;
    auto* title = box("title", popup, {0, 120}, {600, 100})->AddComponent<engine::Text>();
    title->text = "NEW RECORD!";
    title->font_size = 70;
    title->bold = true;
    title->alignment = engine::TextAnchor::MiddleCenter;
    title->color = engine::Color::FromBytes(238, 68, 54);
    title->outline_width = 4;
    title->outline_color = engine::Color::White();
    popup->transform()->set_local_scale({0.6f, 0.6f, 1});

    Frames(1);
    engine::test::TempDir shots;
    render_->RequestScreenshot((shots.path() / "ui_transforms.png").string());
    Frames(1);
    ASSERT_TRUE(render_->last_screenshot_ok());
    render_->DrawFrame();
    engine::RenderDevice& device = render_->device();

    // Sector 0 (yellow) was at the top of the wheel; a quarter turn clockwise puts it on the
    // right: wheel centre (640 - 280, 360), 250 units out is 167 px.
    const Vec2 sector0 = *ui_->ScreenCenterOf(Find("canvas/wheel/sector0/text"));
    EXPECT_NEAR(sector0.x, 360 + 166.67f, 0.5f);
    EXPECT_NEAR(sector0.y, 360, 0.5f);
    int yellow = 0;
    for (int y = 340; y < 380; ++y) {
        for (int x = 490; x < 560; ++x) {
            const SDL_Color c = device.ReadPixel(x, y);
            if (c.r > 200 && c.g > 160 && c.b < 120) ++yellow;
        }
    }
    EXPECT_GT(yellow, 30) << "the turned yellow label is drawn where its rectangle is";
    // The popup at 0.6: 700 x 500 units are 280 x 200 px around (940, 360).
    const engine::RectF rect = *ui_->ScreenRectOf(popup);
    EXPECT_NEAR(rect.w, 280, 0.01f);
    EXPECT_NEAR(rect.h, 200, 0.01f);
    EXPECT_TRUE(Near(device.ReadPixel(940, 420), {0xf6, 0xf7, 0xfa, 255}, 6))
        << Hex(device.ReadPixel(940, 420));
}

}  // namespace
