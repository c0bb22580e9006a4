#include "engine/input/pointer_router.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Input;
using engine::Vec2;

/// A world object's component that hears presses on its collider.
class PressProbe : public engine::Component {
    ENGINE_COMPONENT(PressProbe)

public:
    int downs = 0;
    int ups = 0;
    void OnMouseDown() override { ++downs; }
    void OnMouseUp() override { ++ups; }
};

// A button in the middle of the screen (x 540..740, y 310..410) over a world object that is
// picked anywhere in the left two thirds of the screen.
class PointerRouterTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject* world_object = Make("crate");
        probe_ = world_object->AddComponent<PressProbe>();
        input().router().set_world_picker(
            [world_object](Vec2 p) { return p.x < 853 ? world_object : nullptr; });
        canvas_ = MakeCanvas();
        engine::GameObject* go = MakeBox("button", canvas_, {-60, 0}, {300, 150});
        go->AddComponent<engine::Image>();
        button_ = go->AddComponent<engine::Button>();
        button_->on_click.AddListener([this] { ++clicks_; });
    }

    engine::GameObject* canvas_ = nullptr;
    PressProbe* probe_ = nullptr;
    engine::Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(PointerRouterTest, UiTakesThePressBeforeTheWorldBeneathIt) {
    Tap({640, 360});
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(probe_->downs, 0);
    EXPECT_EQ(probe_->ups, 0);
    // Even a button that cannot be clicked keeps the press from the world behind it.
    button_->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(probe_->downs, 0);
}

TEST_F(PointerRouterTest, APressOutsideTheUiReachesTheColliderAndItsReleaseFollowsAnywhere) {
    Input::InjectPointerDown({100, 100});
    Frames(1);
    EXPECT_EQ(probe_->downs, 1);
    EXPECT_EQ(input().router().world_press_object(), probe_->game_object());
    // Released over the button: the world object still gets its release; the button no click.
    Input::InjectPointerMove({640, 360});
    Input::InjectPointerUp({640, 360});
    Frames(1);
    EXPECT_EQ(probe_->ups, 1);
    EXPECT_EQ(clicks_, 0);
    // Nothing to pick: nothing happens.
    Tap({1200, 100});
    EXPECT_EQ(probe_->downs, 1);
}

TEST_F(PointerRouterTest, PlainPanelsBlockAndGroupsThatLetPressesThroughDoNot) {
    engine::GameObject* panel = MakeBox("panel", canvas_, {-700, 0}, {400, 400});
    panel->AddComponent<engine::Image>();
    Tap({150, 360});
    EXPECT_EQ(probe_->downs, 0) << "a background image has no handler but still covers the world";

    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->blocks_raycasts = false;
    Tap({150, 360});
    EXPECT_EQ(probe_->downs, 1);

    // A group over the button lets the press through to the world as well.
    button_->game_object()->AddComponent<engine::CanvasGroup>()->blocks_raycasts = false;
    Tap({640, 360});
    EXPECT_EQ(probe_->downs, 2);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(PointerRouterTest, HiddenUiNoLongerCoversTheWorld) {
    button_->game_object()->SetActive(false);
    Tap({640, 360});
    EXPECT_EQ(probe_->downs, 1);
    canvas_->SetActive(false);
    button_->game_object()->SetActive(true);
    Tap({640, 360});
    EXPECT_EQ(probe_->downs, 2);
}

TEST_F(PointerRouterTest, MouseHoverEntersAndLeavesWithoutAPress) {
    Input::InjectPointerMove({640, 360}, engine::PointerKind::Mouse);
    Frames(1);
    EXPECT_TRUE(button_->is_pointer_inside());
    EXPECT_EQ(input().router().hovered().front(), button_->game_object());
    Input::InjectPointerMove({1200, 360}, engine::PointerKind::Mouse);
    Frames(1);
    EXPECT_FALSE(button_->is_pointer_inside());
    EXPECT_TRUE(input().router().hovered().empty());
    // A touch that is not pressed does not hover.
    Input::InjectPointerMove({640, 360}, engine::PointerKind::Touch);
    Frames(1);
    EXPECT_FALSE(button_->is_pointer_inside());
}

}  // namespace

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace {

// The real pick: main camera (view size 5 at the origin: 72 px per unit on 1280 x 720) and
// box colliders in a physics world.
class WorldPickTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        engine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine::GameObject* cam = Make("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<engine::Camera>()->set_orthographic_size(5);
    }
    PressProbe* MakeCrate(const std::string& name, engine::Vec3 position) {
        engine::GameObject* go = Make(name);
        go->transform()->set_position(position);
        go->AddComponent<engine::BoxCollider2D>()->set_size({2, 2});
        return go->AddComponent<PressProbe>();
    }
};

TEST_F(WorldPickTest, APressOnAColliderReachesItsObjectUnlessUiCoversIt) {
    PressProbe* crate = MakeCrate("crate", {3, 0, 0});
    Frames(1);
    // World (3, 0) is screen (640 + 3 * 72, 360).
    Tap({640 + 216, 360});
    EXPECT_EQ(crate->downs, 1);
    EXPECT_EQ(crate->ups, 1);
    Tap({640 - 216, 360});
    EXPECT_EQ(crate->downs, 1) << "nothing there";

    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* panel = MakeBox("panel", canvas, {324, 0}, {200, 200});
    panel->AddComponent<engine::Image>();
    Tap({640 + 216, 360});
    EXPECT_EQ(crate->downs, 1) << "the panel over the crate takes the press";
}

TEST_F(WorldPickTest, TheColliderInFrontWinsAndUiCollidersAreNotWorld) {
    PressProbe* back = MakeCrate("back", {0, 0, 5});
    PressProbe* front = MakeCrate("front", {0.5f, 0, 1});
    // A trigger area on a UI object (the spin wheel's sectors) sits in UI world pixels.
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* sector = MakeBox("sector", canvas, {0, 0}, {10, 10});
    sector->AddComponent<engine::BoxCollider2D>()->set_size({4000, 4000});
    auto* sector_probe = sector->AddComponent<PressProbe>();
    Frames(2);
    Tap({640 + 18, 360});
    EXPECT_EQ(front->downs, 1);
    EXPECT_EQ(back->downs, 0);
    EXPECT_EQ(sector_probe->downs, 0);
}

}  // namespace
