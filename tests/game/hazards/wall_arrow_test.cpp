/*
 * Checks how a wall trap answers figure segments in its zone, on templates placed at (0, 40) above
 * the view. The horizontal trap releases an arrow per segment below a top that sinks with each
 * shot, while the vertical one fires a timed volley upwards. Both stay armed until a segment
 * leaves through the bottom. The tests place or push heavy segments, run frames of 1/60 s, and
 * read the trap's counter, top and armed state beside the number of active arrows.
 */
#include "game/hazards/wall_arrow.h"

#include <string>

#include "game/hazards/arrow.h"
#include "tests/game/hazards/arrow_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Arrow;
using game::WallArrow;

class WallArrowTest : public hazards_test::ArrowTest {
public:
    /// A wall template at `position`, its start step done (above the view, so no arrow leaves it).
    WallArrow* WallAt(const std::string& path, Vec2 position) {
        // The trap is moved before any frame runs, so the start step in the two frames below
        // already sees its final place. The first test relies on this when it expects a top of 48
        // for a trap at 40.
        engine::GameObject* go = Spawn(path);
        go->transform()->set_position(Vec3(position, 0));
        Frames(2);
        return go->GetComponent<WallArrow>();
    }
    /// A heavy stand-in segment moving at `velocity` (arrows do not turn it).
    engine::GameObject* MovingSegment(Vec2 position, Vec2 velocity) {
        engine::GameObject* g = Segment("segment", position);
        auto* body = g->GetComponent<engine::Rigidbody2D>();
        body->set_mass(1000);
        body->set_velocity(velocity);
        return g;
    }
    // Counts active arrows only. Pooled arrows waiting to be fired are inactive, so a fresh trap
    // gives 0; passing true to the search counts the whole pool instead.
    static int FiredArrows() { return static_cast<int>(engine::FindObjectsOfType<Arrow>().size()); }
};

TEST_F(WallArrowTest, SegmentsInTheZoneInOneStepEachReleaseAnArrowAndLowerTheTop) {
    LoadSandbox();
    WallArrow* wall = WallAt("templates/hazards/wall_arrow_hor.json", Vec2(0, 40));
    const float height = 16;
    EXPECT_FLOAT_EQ(wall->top(), 40 + height / 2);
    EXPECT_EQ(FiredArrows(), 0);
    for (float x : {-3.0f, 0.0f, 3.0f}) MovingSegment(Vec2(x, 34), Vec2(0));

    // Stops at the first step that releases anything, so the exact count of 3 below proves that
    // one step served all three segments. A fixed number of frames could let later steps add
    // arrows.
    ASSERT_TRUE(FramesUntil([&] { return wall->counter() > 0; }, 10));
    EXPECT_EQ(wall->counter(), 3) << "three segments, one physics step";
    // Each arrow lowers the top by height / count, so three arrows take it down from 48 by three
    // such shares.
    EXPECT_NEAR(wall->top(), 48 - 3 * height / static_cast<float>(wall->count), 1e-4f);
    EXPECT_EQ(FiredArrows(), 3);

    Frames(30);
    EXPECT_EQ(wall->counter(), wall->count) << "no more than count arrows per trap";
    EXPECT_EQ(FiredArrows(), wall->count);
    EXPECT_EQ(engine::FindObjectsOfType<Arrow>(true).size(), static_cast<std::size_t>(wall->pool_size))
        << "all came from the filled pool";
}

TEST_F(WallArrowTest, ASegmentAboveTheTopReleasesNothing) {
    LoadSandbox();
    WallArrow* wall = WallAt("templates/hazards/wall_arrow_hor.json", Vec2(0, 40));
    // Inside the zone only through its top edge: its centre stays above `top`.
    MovingSegment(Vec2(0, 48.5f), Vec2(0));
    Frames(20);
    EXPECT_EQ(wall->counter(), 0);
    EXPECT_EQ(FiredArrows(), 0);
}

struct ExitCase {
    const char* name;
    const char* wall;
    Vec2 velocity;
    bool want_armed;
};

class WallExitTest : public WallArrowTest, public testing::WithParamInterface<ExitCase> {};

// The segment starts at y 39. At 20 units/s, 90 frames carry it about 30 units, while the bottom
// edge is 7 units below it in the horizontal trap (y 32) and 6 in the vertical one (y 33), so the
// downward cases are well outside by the check.
TEST_P(WallExitTest, OnlyLeavingThroughTheBottomSpendsTheTrap) {
    const ExitCase& c = GetParam();
    LoadSandbox();
    WallArrow* wall = WallAt(c.wall, Vec2(0, 40));
    MovingSegment(Vec2(0, 39), c.velocity);
    Frames(90);
    EXPECT_EQ(wall->armed(), c.want_armed);
}

const ExitCase kExitCases[] = {
    {"HorizontalDown", "templates/hazards/wall_arrow_hor.json", Vec2(0, -20), false},
    {"HorizontalUp", "templates/hazards/wall_arrow_hor.json", Vec2(0, 20), true},
    {"HorizontalSideways", "templates/hazards/wall_arrow_hor.json", Vec2(-20, 0), true},
    {"VerticalDown", "templates/hazards/wall_arrow_ver.json", Vec2(0, -20), false},
    {"VerticalUp", "templates/hazards/wall_arrow_ver.json", Vec2(0, 20), true},
    {"VerticalSideways", "templates/hazards/wall_arrow_ver.json", Vec2(20, 0), true},
};
INSTANTIATE_TEST_SUITE_P(WallArrow, WallExitTest, testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallArrowTest, TheVerticalTrapFiresCountArrowsUpATenthOfASecondApartOnce) {
    LoadSandbox();
    WallArrow* wall = WallAt("templates/hazards/wall_arrow_ver.json", Vec2(0, 40));
    engine::GameObject* segment = MovingSegment(Vec2(0, 50), Vec2(0, -10));
    ASSERT_TRUE(FramesUntil([] { return FiredArrows() > 0; }, 60));
    EXPECT_EQ(FiredArrows(), 1);
    for (Arrow* arrow : engine::FindObjectsOfType<Arrow>()) {
        EXPECT_NEAR(arrow->transform()->position().y, 40 - 7, 0.01f) << "from the zone's bottom";
    }
    // Six more frames reach the second arrow but not the third, which pins the spacing between
    // shots.
    Frames(6);  // 0.1 s
    EXPECT_EQ(FiredArrows(), 2);
    Frames(30);
    EXPECT_EQ(FiredArrows(), wall->count);
    // Out through the top and back in: the trap fired once.
    segment->GetComponent<engine::Rigidbody2D>()->set_velocity(Vec2(0, 40));
    Frames(30);
    segment->GetComponent<engine::Rigidbody2D>()->set_velocity(Vec2(0, -10));
    Frames(60);
    EXPECT_EQ(FiredArrows(), wall->count);
}

TEST_F(WallArrowTest, LeavingThroughTheBottomStopsTheVerticalVolley) {
    LoadSandbox();
    WallArrow* wall = WallAt("templates/hazards/wall_arrow_ver.json", Vec2(0, 40));
    // Arrows come 0.1 s apart, so a crossing of about 0.13 s leaves time for the first shot or two
    // but not for the full count. The 60 frames that follow would be long enough to show any shot
    // fired after the exit.
    MovingSegment(Vec2(0, 48), Vec2(0, -120));  // through the 14-unit zone in about 0.13 s
    Frames(60);
    EXPECT_FALSE(wall->armed());
    EXPECT_GE(FiredArrows(), 1);
    EXPECT_LT(FiredArrows(), wall->count);
}

}  // namespace
