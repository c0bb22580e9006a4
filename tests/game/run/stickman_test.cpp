#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/image.h"
#include "game/data/mission_data.h"
#include "game/data/saved_state.h"
#include "game/hazards/stick_vehicle.h"
#include "game/run/stickman_balance.h"
#include "tests/game/run/run_test.h"

namespace {

using game::Stickman;

/// A figure and the in-game screen on their own, without a level; no gravity, so that nothing
/// but the launch moves the figure.
class LaunchTest : public run_test::RunTest {
public:
    void SetUp() override {
        RunTest::SetUp();
        engine::PhysicsWorld::current()->set_gravity(engine::Vec2(0));
        Spawn("templates/stickman.json");
        hud_object = Spawn("templates/screens/ingame_popup.json");
        RealSeconds(0.2);  // the launch point is taken 0.1 s after posing
    }
    game::IngamePopup& screen() { return *hud_object->GetComponent<game::IngamePopup>(); }
    std::vector<engine::Rigidbody2D*> Bodies() {
        return figure().game_object()->GetComponentsInChildren<engine::Rigidbody2D>(true);
    }
    /// Runs until exactly one physics step has passed.
    void OneStep() {
        const float before = engine::Time::time();
        engine().RunFrames(1, engine::Time::fixed_delta_time() * 1.0001);
        ASSERT_NEAR(engine::Time::time() - before, engine::Time::fixed_delta_time(), 1e-4);
    }
    engine::GameObject* hud_object = nullptr;
};

TEST_F(LaunchTest, FullGaugeGivesEveryBodyTheSamePushAtTheLaunchPoint) {
    screen().img_force->fill_amount = 1;
    const engine::Vec2 point = figure().arrow_pos_selected;
    const engine::Vec3 p0 = figure().arrow_pos[0]->position();
    EXPECT_EQ(point, engine::Vec2(p0.x, p0.y));

    screen().BtnStartUp();
    EXPECT_TRUE(screen().started);
    EXPECT_TRUE(figure().impact_completed);
    for (auto* body : Bodies()) {
        EXPECT_FALSE(body->is_kinematic());
        EXPECT_FLOAT_EQ(body->mass(), 50);
    }
    OneStep();

    // Every body is pushed by 150 x push_force along +x for one step; the joints only trade
    // momentum between the bodies, which all weigh the same.
    const float want = 150 * figure().push_force * engine::Time::fixed_delta_time() / 50;
    engine::Vec2 mean(0);
    for (auto* body : Bodies()) mean += body->velocity();
    mean /= static_cast<float>(Bodies().size());
    EXPECT_NEAR(mean.x, want, want * 0.005f);
    EXPECT_NEAR(mean.y, 0, want * 0.005f);
}

TEST_F(LaunchTest, ThePushActsAtTheLaunchPointOnEachBody) {
    // Joints off: each body turns by the push's lever about its own centre.
    for (auto* joint :
         figure().game_object()->GetComponentsInChildren<engine::HingeJoint2D>(true)) {
        joint->set_enabled(false);
    }
    figure().UnKinematic();
    const engine::Vec2 point = figure().arrow_pos_selected;
    figure().PushByStartUI(engine::Vec2(1, 0), 1000, point);
    figure().SetNewMass();
    OneStep();
    const float want = 1000 * 50 * engine::Time::fixed_delta_time() / 50;
    for (auto* body : Bodies()) {
        EXPECT_NEAR(body->velocity().x, want, want * 0.005f) << body->name();
        // A body whose centre lies below the point is turned clockwise, above it anticlockwise.
        const float lever = point.y - body->world_center_of_mass().y;
        if (std::abs(lever) > 0.05f) {
            EXPECT_LT(body->angular_velocity() * lever, 0) << body->name();
        }
    }
}

struct PoseCase {
    const char* name;
    int start;
    bool next;
    int want;
    game::stick_posture want_posture;
};
const PoseCase kPoseCases[] = {
    {"PreviousFromFirstWrapsToLast", 0, false, 7, game::stick_posture::pose4},
    {"NextFromLastWrapsToFirst", 7, true, 0, game::stick_posture::pose1},
    {"NextFromFourIsPose3", 4, true, 5, game::stick_posture::pose3},
    {"PreviousFromThreeIsPose2", 3, false, 2, game::stick_posture::pose2},
};

class PoseCycleTest : public LaunchTest, public testing::WithParamInterface<PoseCase> {};

TEST_P(PoseCycleTest, ArrowsCyclePosesAndMoveTheLaunchPoint) {
    const PoseCase& c = GetParam();
    while (screen().pose() != c.start) screen().BtnNextPose();
    if (c.next) {
        screen().BtnNextPose();
    } else {
        screen().BtnPrePose();
    }
    EXPECT_EQ(screen().pose(), c.want);
    EXPECT_EQ(figure().init_posture, c.want_posture);
    EXPECT_EQ(figure().arrow->position(), figure().arrow_pos[c.want]->position());
    RealSeconds(0.15);
    const engine::Vec3 p = figure().arrow_pos[c.want]->position();
    EXPECT_EQ(figure().arrow_pos_selected, engine::Vec2(p.x, p.y));
}

INSTANTIATE_TEST_SUITE_P(Table, PoseCycleTest, testing::ValuesIn(kPoseCases),
                         [](const testing::TestParamInfo<PoseCase>& info) {
                             return info.param.name;
                         });

}  // namespace
