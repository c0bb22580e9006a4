/*
 * Checks when a component is told that its object came into view or left it. The calls follow
 * changes in whether some active camera sees some renderer of the object, so the tests place
 * objects and cameras, run frames to let the check happen, and read the counters of a probe on the
 * same object. Counting the calls also shows that a lasting state brings no repeated call.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Vec3;

/// Counts the visibility calls its object gets.
class VisibilityProbe final : public engine::Component {
    ENGINE_COMPONENT(VisibilityProbe)

public:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override {
        ++invisible;
        // Counted first, then switched off, so the object goes inactive from inside its own
        // callback.
        if (deactivate_when_invisible) game_object()->SetActive(false);
    }
    int visible = 0;
    int invisible = 0;
    bool deactivate_when_invisible = false;
};

class VisibilityTest : public render_test::RenderTest {
public:
    // Makes a 1 x 1 box with a probe. probe_ then points at the probe of the newest box only.
    engine::GameObject* Sprite(Vec3 position) {
        engine::GameObject* object = Make("piece");
        object->transform()->set_position(position);
        auto* r = object->AddComponent<engine::SpriteRenderer>();
        r->set_shape(engine::ShapeKind::Box);
        r->set_size({1, 1});
        probe_ = object->AddComponent<VisibilityProbe>();
        return object;
    }
    VisibilityProbe* probe_ = nullptr;
};

// The view is 17.8 x 10 units around the origin (x within ±8.9).
TEST_F(VisibilityTest, AMovingSpriteBecomesInvisibleOnceWhenItLeavesTheView) {
    engine::GameObject* piece = Sprite({0, 0, 0});
    Frames(1);
    EXPECT_EQ(probe_->visible, 1);
    EXPECT_EQ(probe_->invisible, 0);
    // The box is 0.5 to each side, so it is last seen at about x = 9.39: step 18 (x = 9.0) is in
    // and step 19 (x = 9.5) is out. The 40 steps after that must add no call.
    for (int i = 0; i < 60; ++i) {
        piece->transform()->set_position({0.5f * i, 0, 0});  // out past x = 9.4
        Frames(1);
    }
    EXPECT_EQ(probe_->invisible, 1);
    EXPECT_EQ(probe_->visible, 1);
    piece->transform()->set_position({0, 0, 0});
    Frames(1);
    EXPECT_EQ(probe_->visible, 2) << "seen again";
}

TEST_F(VisibilityTest, EdgeOfTheViewStillCountsAsSeen) {
    struct Case {
        float x;
        bool seen;
    };
    // At x = 9.3 the near edge of the box is at 8.8, inside the view's 8.89; at 9.5 it is at 9.0,
    // outside.
    const Case kCases[] = {{9.3f, true}, {9.5f, false}, {-9.3f, true}, {-9.5f, false}};
    for (const Case& c : kCases) {
        engine::GameObject* piece = Sprite({c.x, 0, 0});
        Frames(1);
        EXPECT_EQ(probe_->visible, c.seen ? 1 : 0) << c.x;
        // The probe goes with its object, so probe_ must not be read again until Sprite has set it
        // anew.
        engine::DestroyImmediate(piece);
    }
}

TEST_F(VisibilityTest, ASpriteNeverSeenGetsNoCall) {
    engine::GameObject* piece = Sprite({50, 0, 0});
    Frames(3);
    // A move from one unseen place to another is no change; only an object that was seen can
    // become invisible.
    piece->transform()->set_position({60, 0, 0});
    Frames(3);
    EXPECT_EQ(probe_->visible, 0);
    EXPECT_EQ(probe_->invisible, 0);
}

TEST_F(VisibilityTest, AnObjectStaysVisibleWhileAnyOfItsRenderersIsSeen) {
    engine::GameObject* piece = Sprite({0, 0, 0});
    auto* wide = piece->AddComponent<engine::SpriteRenderer>();
    wide->set_shape(engine::ShapeKind::Box);
    wide->set_size({30, 1});
    Frames(1);
    piece->transform()->set_position({15, 0, 0});  // the small one is out, the wide one is not
    Frames(1);
    EXPECT_EQ(probe_->invisible, 0);
    // At x = 15 the wide box spanned 0 to 30 and still touched the view. Here it spans 25 to 55,
    // so both are out.
    piece->transform()->set_position({40, 0, 0});
    Frames(1);
    EXPECT_EQ(probe_->invisible, 1);
}

TEST_F(VisibilityTest, SecondCameraKeepsAnObjectVisible) {
    engine::GameObject* other = Make("second camera");
    other->transform()->set_position({30, 0, -10});
    other->AddComponent<engine::Camera>();
    engine::GameObject* piece = Sprite({0, 0, 0});
    Frames(1);
    // Far outside the main camera's 8.9, so only the second camera can see the piece here.
    piece->transform()->set_position({30, 0, 0});
    Frames(1);
    EXPECT_EQ(probe_->invisible, 0);
    // The piece stays where it is: losing the last camera that sees it counts as leaving the view,
    // as long as another camera is active.
    other->SetActive(false);
    Frames(1);
    EXPECT_EQ(probe_->invisible, 1);
}

TEST_F(VisibilityTest, WithNoCameraNothingChangesAndHandlersMayDeactivate) {
    engine::GameObject* piece = Sprite({0, 0, 0});
    probe_->deactivate_when_invisible = true;
    Frames(1);
    camera().game_object()->SetActive(false);
    Frames(2);
    EXPECT_EQ(probe_->invisible, 0) << "no camera: nobody left the view";
    camera().game_object()->SetActive(true);
    // The piece still counts as visible from before the camera went off, so the first frame with a
    // camera reports that it left.
    piece->transform()->set_position({100, 0, 0});
    Frames(1);
    EXPECT_EQ(probe_->invisible, 1);
    EXPECT_FALSE(piece->active_self());
    Frames(2);
    EXPECT_EQ(probe_->invisible, 1);
}

TEST_F(VisibilityTest, VisibilityRunsWhileDrawingIsOff) {
    system().set_rendering_enabled(false);
    engine::GameObject* piece = Sprite({0, 0, 0});
    Frames(1);
    piece->transform()->set_position({100, 0, 0});
    Frames(1);
    EXPECT_EQ(probe_->invisible, 1);
    EXPECT_EQ(device().frame(), 0u) << "nothing was drawn";
}

}  // namespace
