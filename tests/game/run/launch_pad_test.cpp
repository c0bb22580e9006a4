#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "engine/ui/image.h"
#include "tests/game/run/run_test.h"

namespace {

/// The lowest end of any segment's collider (the segments are thin boxes), world y.
float LowestSegmentEnd(game::Stickman& figure) {
    float lowest = 1e9f;
    for (engine::Transform* segment : figure.Segments()) {
        auto* box = segment->GetComponent<engine::BoxCollider2D>();
        if (!box) continue;
        const engine::Vec2 half = box->size() * 0.5f;
        const engine::Vec2 axis =
            half.x > half.y ? engine::Vec2(half.x, 0) : engine::Vec2(0, half.y);
        const engine::Mat4& m = segment->local_to_world();
        for (const engine::Vec2 end : {box->offset() + axis, box->offset() - axis}) {
            lowest = std::min(lowest, (m * engine::Vec4(end, 0, 1)).y);
        }
    }
    return lowest;
}

struct PadCase {
    const char* name;
    int pose;
    float gauge;
};
const PadCase kPadCases[] = {
    {"Pose1FullGauge", 0, 1},         {"Pose2FullGauge", 2, 1},
    {"Pose3FullGauge", 4, 1},         {"Pose4FullGauge", 6, 1},
    {"Pose3ThirdOfTheGauge", 5, 0.34f}, {"Pose1HalfGauge", 1, 0.5f},
};

class LaunchPadTest : public run_test::RunTest, public testing::WithParamInterface<PadCase> {};

// The launch itself is no hit: standing on the pad, every pose keeps its segments out of the
// ground, and the first step of the launch, which meets the pad again, scores nothing.
TEST_P(LaunchPadTest, TheLaunchBreaksNothingOnThePad) {
    const PadCase& c = GetParam();
    LoadSandbox();
    RealSeconds(1.2);
    for (int i = 0; i < c.pose; ++i) hud().BtnNextPose();
    RealSeconds(0.2);
    const float pad = engine::GameObject::Find("player_position")->transform()->position().y;
    EXPECT_GE(LowestSegmentEnd(figure()), pad - 0.05f) << "the standing pose sinks into the pad";

    hud().BtnStartDown();
    hud().img_force->fill_amount = c.gauge;
    hud().BtnStartUp();
    RealSeconds(0.1);
    EXPECT_EQ(figure().break_bone_score, 0);
    EXPECT_EQ(figure().get_score, 0);
    EXPECT_EQ(Plays("bone1") + Plays("bone2") + Plays("bone3"), 0);
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchPadTest, testing::ValuesIn(kPadCases),
                         [](const testing::TestParamInfo<PadCase>& info) {
                             return info.param.name;
                         });

}  // namespace
