/*
 * Checks how anchors, pivot, anchored position and size turn into a screen rectangle or a world
 * position, and how a moved Transform turns back into an anchored position. Layout values are
 * canvas units with y up, world positions are window pixels with y up, and screen rectangles have
 * y down, so an expectation may need both a scale and a flip of y. Objects are built with the
 * fixture's helpers and read back through the UI system or the Transform. Some are read before a
 * layout pass, since a new object must be usable at once.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::RectF;
using engine::Vec2;
using engine::Vec3;

class RectTransformTest : public ui_testing::UiTest {};

void ExpectRect(const RectF& want, const RectF& got, const std::string& label) {
    EXPECT_NEAR(want.x, got.x, 0.01f) << label;
    EXPECT_NEAR(want.y, got.y, 0.01f) << label;
    EXPECT_NEAR(want.w, got.w, 0.01f) << label;
    EXPECT_NEAR(want.h, got.h, 0.01f) << label;
}

// size_delta is added to the span between the anchors, and the pivot is placed at anchored from
// the anchor point. For the right column the height is 1080 - 100 = 980 and the right edge lies at
// 1920 - 10 = 1910, so x is 1910 - 250 = 1660 and y is 540 - 490 = 50.
struct LayoutCase {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, anchored, size_delta;
    RectF at_1920;  // screen rectangle (top-left, y down) in a 1920 x 1080 window
};

// At 1280 x 720 the same canvas is scaled by 2/3, so every rectangle is 2/3 of the 1920 one.
const LayoutCase kLayoutCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
    {"centred, moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {200, 100},
     {960, 440, 200, 100}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 80}, {20, 30, 300, 80}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-50, 50}, {100, 100}, {1770, 930, 100, 100}},
    {"pivot at its lower-left",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {100, 50},
     {960, 490, 100, 50}},
    {"fills the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
    // offset_min (10, 20), offset_max (-30, -40)
    {"fills with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-10, -10},
     {-40, -60},
     {10, 40, 1880, 1020}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 0, 1920, 120}},
    {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {250, -100}, {1660, 50, 250, 980}},
};

TEST_F(RectTransformTest, LaysOutAnchorsPivotsAndSizesAtTwoWindowSizes) {
    engine::GameObject* canvas = MakeCanvas();
    std::vector<engine::GameObject*> objects;
    for (const LayoutCase& c : kLayoutCases) {
        objects.push_back(MakeRect(c.name, canvas, c.anchor_min, c.anchor_max, c.pivot, c.anchored,
                                   c.size_delta));
    }
    // The objects are built once and only the window changes, so the second pass also shows that a
    // resize lays out existing objects again. objects[i] matches kLayoutCases[i] because they were
    // made in table order.
    for (const float k : {1.0f, 2.0f / 3.0f}) {
        ui().set_screen_size(Vec2(1920, 1080) * k);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const RectF& w = kLayoutCases[i].at_1920;
            ExpectRect({w.x * k, w.y * k, w.w * k, w.h * k}, *ui().ScreenRectOf(objects[i]),
                       std::string(kLayoutCases[i].name) + (k == 1 ? " at 1920" : " at 1280"));
        }
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectangle) {
    ui().set_screen_size({1920, 1080});
    engine::GameObject* canvas = MakeCanvas();
    // The panel covers x 100..500, y 100..400 on screen. The corner box is centred on its
    // bottom-right point (500, 400), hence 490, 390; the inset is 20 smaller each way, hence 10 in
    // from each side.
    engine::GameObject* panel =
        MakeRect("panel", canvas, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {400, 300});
    engine::GameObject* corner =
        MakeRect("corner", panel, {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    engine::GameObject* inset =
        MakeRect("inset", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    ExpectRect({490, 390, 20, 20}, *ui().ScreenRectOf(corner), "corner");
    ExpectRect({110, 110, 380, 280}, *ui().ScreenRectOf(inset), "inset");

    // Resizing the parent carries the children along at the next layout.
    panel->GetComponent<engine::RectTransform>()->set_size_delta({200, 100});
    ExpectRect({290, 190, 20, 20}, *ui().ScreenRectOf(corner), "corner after resize");
    ExpectRect({110, 110, 180, 80}, *ui().ScreenRectOf(inset), "inset after resize");
}

TEST_F(RectTransformTest, CanvasMatchesHeightByDefaultAndBlendsInLogSpace) {
    EXPECT_FLOAT_EQ(engine::Canvas::ScaleFor({2340, 1080}, {1920, 1080}, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(engine::Canvas::ScaleFor({2340, 1080}, {1920, 1080}, 0.0f), 2340.0f / 1920.0f);
    // Halfway between width and height, the ratios 2 and 1 blend as powers: 2^0.5 * 1^0.5 = 1.414.
    // A plain average would give 1.5.
    EXPECT_NEAR(engine::Canvas::ScaleFor({3840, 1080}, {1920, 1080}, 0.5f), std::sqrt(2.0f), 1e-5f);

    // A 19.5:9 phone keeps 1080 units of height; the extra width goes to the edges.
    ui().set_screen_size({2340, 1080});
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* full =
        MakeRect("full", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* right =
        MakeRect("right", canvas, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {100, 100});
    ExpectRect({0, 0, 2340, 1080}, *ui().ScreenRectOf(full), "full");
    ExpectRect({2240, 490, 100, 100}, *ui().ScreenRectOf(right), "right edge");
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->size(), Vec2(2340, 1080));
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    ui().set_screen_size({1920, 1080});
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* box = MakeRect("box", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rt = box->GetComponent<engine::RectTransform>();
    // With the pivot in the centre, moving one corner changes both the size and the anchored
    // position. The two calls end at size_delta (-40, -60) and anchored (-10, -10), the same
    // values as the margins row in the table.
    rt->set_offset_min({10, 20});
    rt->set_offset_max({-30, -40});
    EXPECT_EQ(rt->offset_min(), Vec2(10, 20));
    EXPECT_EQ(rt->offset_max(), Vec2(-30, -40));
    ExpectRect({10, 40, 1880, 1020}, *ui().ScreenRectOf(box), "after offsets");
    rt->set_offset_min({0, 0});
    EXPECT_EQ(rt->offset_max(), Vec2(-30, -40));
    ExpectRect({0, 40, 1890, 1040}, *ui().ScreenRectOf(box), "lower-left corner back");
}

TEST_F(RectTransformTest, WorldPositionIsThePivotInUiWorldPixels) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* top_left =
        MakeRect("tl", canvas, {0, 1}, {0, 1}, {0, 1}, {30, -60}, {90, 90});
    ui().UpdateLayout();
    // 1280 x 720: canvas scale 2/3; UI world y is up from the bottom of the window.
    const Vec3 p = top_left->transform()->position();
    EXPECT_NEAR(p.x, 20, 1e-3f);
    EXPECT_NEAR(p.y, 720 - 40, 1e-3f);
    EXPECT_EQ(ui().UiWorldToScreen(Vec2(p)), Vec2(20, 40));
}

TEST_F(RectTransformTest, MovingTheTransformBecomesTheAnchoredPosition) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* coin = MakeBox("coin", canvas, {0, 0}, {60, 60});
    auto* rt = coin->GetComponent<engine::RectTransform>();
    ui().UpdateLayout();

    // The coin panel places its coins by world position; the layout must keep them there.
    coin->transform()->set_position({100, 620, 0});
    // The canvas centre is at (640, 360) in world pixels, and 1.5 undoes the 2/3 scale: -540 * 1.5
    // = -810 across and 260 * 1.5 = 390 up.
    EXPECT_NEAR(rt->anchored_position().x, (100 - 640) * 1.5f, 1e-3f);
    EXPECT_NEAR(rt->anchored_position().y, (620 - 360) * 1.5f, 1e-3f);
    // The layout in these frames must not put the coin back at its old place. World y 620 reads as
    // 720 - 620 = 100 on screen.
    Frames(2);
    const Vec2 center = CenterOf(coin);
    EXPECT_NEAR(center.x, 100, 1e-3f);
    EXPECT_NEAR(center.y, 100, 1e-3f);

    // And the other way round: an anchored position moves the Transform at once.
    rt->set_anchored_position({0, 300});
    EXPECT_NEAR(coin->transform()->position().y, 360 + 200, 1e-3f);
    coin->transform()->set_local_position({0, 0, 0});
    EXPECT_EQ(rt->anchored_position(), Vec2(0, 0));
}

TEST_F(RectTransformTest, AnchoredAndWorldTweensBothMoveTheElement) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* toast = MakeBox("toast", canvas, {0, 0}, {400, 80});
    engine::GameObject* icon =
        MakeRect("icon", canvas, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {60, 60});
    engine::GameObject* coin = MakeBox("coin", canvas, {0, 0}, {30, 30});
    Frames(1);

    engine::DOAnchorPosY(toast->GetComponent<engine::RectTransform>(), 100, 0.5f)
        .SetUpdate(engine::TimeKind::Real);
    // Fly to the icon's world position, as the coin panel's reward effect does.
    engine::DOMove(coin->transform(), icon->transform()->position(), 0.5f);
    // 0.6 s outlasts both 0.5 s tweens, so the checks below see end values and not a step on the
    // way.
    RealSeconds(0.6);

    EXPECT_NEAR(toast->GetComponent<engine::RectTransform>()->anchored_position().y, 100, 1e-3f);
    EXPECT_NEAR(CenterOf(toast).y, 360 - 100 * 2.0f / 3.0f, 1e-3f);
    // The icon's pivot is its top-left corner; the coin's centre lands on it.
    const Vec2 icon_corner = ui().UiWorldToScreen(Vec2(icon->transform()->position()));
    EXPECT_NEAR(CenterOf(coin).x, icon_corner.x, 1e-3f);
    EXPECT_NEAR(CenterOf(coin).y, icon_corner.y, 1e-3f);
}

TEST_F(RectTransformTest, ScaleAndRotationApplyAroundThePivot) {
    ui().set_screen_size({1920, 1080});
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* popup = MakeBox("popup", canvas, {0, 0}, {400, 200});
    popup->transform()->set_local_scale({0.5f, 0.5f, 1});
    ExpectRect({860, 490, 200, 100}, *ui().ScreenRectOf(popup), "half scale");

    engine::GameObject* bar =
        MakeRect("bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {300, 20});
    // The pivot is the middle of the left end, at the screen centre. A quarter turn carries the
    // bar from x 960..1260, y 530..550 to x 950..970, y 240..540.
    bar->transform()->set_local_euler_angles({0, 0, 90});
    ExpectRect({950, 240, 20, 300}, *ui().ScreenRectOf(bar), "turned upright about its left end");
    auto* rt = bar->GetComponent<engine::RectTransform>();
    // The first point lies only in the turned bar and the second only in the unturned one, so a
    // hit test that ignored rotation would fail both checks.
    EXPECT_TRUE(rt->ContainsWorldPoint(ui().ScreenToUiWorld({960, 300})));
    EXPECT_FALSE(rt->ContainsWorldPoint(ui().ScreenToUiWorld({1100, 540})));

    // At zero scale the popup has no area, so even its pivot is not a hit. The point needs no
    // conversion: the screen centre is (960, 540) with y up or down.
    popup->transform()->set_local_scale({0, 0, 1});
    EXPECT_FALSE(popup->GetComponent<engine::RectTransform>()->ContainsWorldPoint({960, 540}));
}

TEST_F(RectTransformTest, ObjectsCreatedUnderALaidOutParentArePlacedAtOnce) {
    engine::GameObject* canvas = MakeCanvas();
    ui().UpdateLayout();
    engine::GameObject* label =
        MakeRect("label", canvas, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 40});
    // Placed by its Awake from the canvas's last layout, before any new layout pass.
    const int layouts = ui().layout_count();
    EXPECT_NEAR(label->transform()->position().x, 1280, 1e-3f);
    EXPECT_NEAR(label->transform()->position().y, 720, 1e-3f);
    // The count was taken once the label existed, so this shows that reading its position runs no
    // layout pass.
    EXPECT_EQ(ui().layout_count(), layouts);
}

}  // namespace

namespace {

TEST_F(RectTransformTest, AScreenBuiltAndReadInOneFrameIsAlreadyInPlace) {
    // Nothing has been laid out yet: the canvas fits the window when it is enabled.
    engine::GameObject* canvas = MakeCanvas();
    // The offset is in canvas units, so 20 becomes 13.3 pixels; that holds only if the canvas has
    // its 2/3 scale before the first layout.
    engine::GameObject* badge = MakeRect("badge", canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {50, 50});
    EXPECT_EQ(ui().layout_count(), 0);
    EXPECT_NEAR(badge->transform()->position().x, 1280 - 20 * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(badge->transform()->position().y, 720 - 20 * 2.0f / 3.0f, 1e-3f);
    // A coin placed by world position right away stays there through the first layout.
    engine::GameObject* coin = MakeBox("coin", canvas, {0, 0}, {30, 30});
    // The move has to reach the anchored position before the first layout, or that layout would
    // put the coin back at the canvas centre. World y 100 reads as 720 - 100 = 620 on screen.
    coin->transform()->set_position({200, 100, 0});
    Frames(1);
    EXPECT_NEAR(CenterOf(coin).x, 200, 1e-3f);
    EXPECT_NEAR(CenterOf(coin).y, 620, 1e-3f);
}

}  // namespace
