#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using engine::HingeJoint2D;
using engine::Rigidbody2D;
using physics_test::PhysicsTest;

struct ReferenceCase {
    const char* name;
    bool automatic;
    float posed;      // the arm's angle when the joint is made
    float want_rest;  // where the limits [-10, 10] leave it
};
const ReferenceCase kCases[] = {
    // Measured from the pose it was made in: 30 reads 0, so the arm stays at 30.
    {"AutomaticTakesThePoseAsZero", true, 30, 30},
    // Measured from the drawing: 30 is outside [-10, 10] and the arm is brought back to 10.
    {"FixedKeepsLimitsFromTheDrawing", false, 30, 10},
    {"FixedBelowTheLowerLimit", false, -40, -10},
};

class HingeReferenceTest : public PhysicsTest, public testing::WithParamInterface<ReferenceCase> {};

TEST_P(HingeReferenceTest, TheReferenceAngleSetsWhereTheLimitsAreMeasuredFrom) {
    const ReferenceCase& c = GetParam();
    engine::GameObject* base = Box("base", {0, 0});
    base->GetComponent<Rigidbody2D>()->set_body_type(engine::RigidbodyType2D::Static);
    engine::GameObject* arm = Box("arm", {0.5f, 0});
    arm->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->set_anchor({-0.5f, 0});
    hinge->set_connected_body(base->GetComponent<Rigidbody2D>());
    hinge->set_use_limits(true);
    hinge->set_limits({.min = -10, .max = 10});
    hinge->set_auto_reference_angle(c.automatic);
    hinge->set_reference_angle(0);
    // Posed by code before the first step, as a template's set-up does.
    arm->transform()->set_euler_angles(engine::Vec3(0, 0, c.posed));
    Steps(60);
    // Box2D lets a limit give by its angular slop of 2 degrees.
    EXPECT_NEAR(arm->GetComponent<Rigidbody2D>()->rotation(), c.want_rest, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, HingeReferenceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReferenceCase>& info) {
                             return info.param.name;
                         });

}  // namespace
