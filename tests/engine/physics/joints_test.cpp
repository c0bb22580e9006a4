/*
 * Builds small rigs of bodies tied by hinge or wheel joints, steps the world and compares where
 * they end up with worked-out values. A joint is a component of one object, whose body is its own
 * body, and set_connected_body names the other. Several tests share the vehicle and bone from Rig,
 * and clear or destroy the bone partway to see the vehicle tied to the world instead. The others
 * set up their own objects to check motors, limits, the wheel's spring, and when a joint becomes
 * active or is reported. Many expected numbers depend on elapsed time, at 0.02 s a step.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::HingeJoint2D;
using engine::Rigidbody2D;
using engine::WheelJoint2D;

class JointsTest : public PhysicsTest {
public:
    // A vehicle-like body at (0, 5) holding a "bone" hanging one unit to its right by a hinge
    // on the vehicle (the joint's own body) whose connected body is the bone.
    void Rig(float vehicle_gravity = 1) {
        vehicle_ = Box("vehicle", {0, 5}, 10);
        vehicle_->GetComponent<Rigidbody2D>()->set_gravity_scale(vehicle_gravity);
        bone_ = Box("bone", {2, 5});
        hinge_ = vehicle_->AddComponent<HingeJoint2D>();
        // Local (1, 0) on the vehicle is world (1, 5), halfway between the two centres and so (-1,
        // 0) in the bone's frame. The bone's side is not set here; the first test expects the
        // joint to have worked it out after one step.
        hinge_->set_anchor({1, 0});
        hinge_->set_connected_body(bone_->GetComponent<Rigidbody2D>());
    }
    // Distance in world space between the vehicle's anchor and the bone's connected anchor, near 0
    // while the hinge holds. The (1, 0) repeats the anchor given in Rig, so the two must change
    // together. Call it after a step, once the connected anchor has been placed.
    float Gap() const {
        const Vec3 a = vehicle_->transform()->TransformPoint(Vec3(1, 0, 0));
        const Vec3 b = bone_->transform()->TransformPoint(Vec3(hinge_->connected_anchor(), 0));
        return glm::length(Vec2(a - b));
    }

    GameObject* vehicle_ = nullptr;
    GameObject* bone_ = nullptr;
    HingeJoint2D* hinge_ = nullptr;
};

TEST_F(JointsTest, AHingeHoldsTheBodiesAtItsAnchor) {
    Rig();
    Steps(1);
    EXPECT_TRUE(hinge_->is_active());
    EXPECT_NEAR(hinge_->connected_anchor().x, -1, 1e-4f) << "placed where the anchor was";
    Steps(50);
    // Falling from y = 5 to below 0 in 51 steps, or 1.02 s, leaves little to spare at a gravity
    // near 9.8, so fewer steps would fail here.
    EXPECT_LT(vehicle_->transform()->position().y, 0.0f) << "they fall";
    EXPECT_LT(Gap(), 0.02f) << "together";
}

TEST_F(JointsTest, ClearingTheConnectedBodyLetsItGoAndTiesTheOwnBodyToTheWorld) {
    Rig();
    Steps(10);
    // Read before clearing, while the rig is already falling: the joint has to pin the spot it is
    // at in that moment, not one it reaches later.
    const Vec3 tie = vehicle_->transform()->TransformPoint(Vec3(1, 0, 0));
    hinge_->set_connected_body(nullptr);
    Steps(50);
    EXPECT_TRUE(hinge_->is_active());
    EXPECT_GT(Gap(), 3.0f) << "the bone fell away";
    const Vec3 held = vehicle_->transform()->TransformPoint(Vec3(1, 0, 0));
    EXPECT_NEAR(held.x, tie.x, 0.02f) << "the vehicle hangs where the joint was";
    EXPECT_NEAR(held.y, tie.y, 0.02f);
}

TEST_F(JointsTest, DestroyingTheConnectedBodyTiesTheOwnBodyToTheWorld) {
    Rig();
    Steps(10);
    engine::Destroy(bone_);
    Steps(1);
    // Read one step after the destruction, so the point to compare with is taken once the vehicle
    // hangs from the world.
    const Vec3 tie = vehicle_->transform()->TransformPoint(Vec3(1, 0, 0));
    Steps(30);
    const Vec3 held = vehicle_->transform()->TransformPoint(Vec3(1, 0, 0));
    EXPECT_NEAR(held.y, tie.y, 0.02f);
}

TEST_F(JointsTest, ABodyTiedToTheWorldStillMeetsTheStaticWorld) {
    // The static world lives on the same Box2D body the joint ties to: the tie must not turn
    // off collisions with it.
    Ground(4.2f);
    Rig();
    auto* log = vehicle_->AddComponent<ContactLog>();
    Steps(1);
    hinge_->set_connected_body(nullptr);
    Steps(100);
    EXPECT_NE(std::find(log->calls.begin(), log->calls.end(), "enter:ground"), log->calls.end())
        << "the vehicle swung down about its anchor onto the ground";
    // The anchor is near y = 5 and the vehicle's centre is 1 unit from it, so with no ground the
    // swing would carry the centre down to about 4. Staying above 4.2 shows that the ground
    // stopped it.
    EXPECT_GT(vehicle_->transform()->position().y, 4.2f);
}

// Speed is in degrees per second and the angle in degrees. The sign of the speed picks which of
// the two limits the arm runs into.
struct LimitCase {
    float motor_speed;
    float want_angle;
};
class HingeLimitTest : public JointsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimitTest, AMotorStopsAtTheLimit) {
    GameObject* base = Box("base", {0, 0});
    base->GetComponent<Rigidbody2D>()->set_body_type(engine::RigidbodyType2D::Static);
    GameObject* arm = Box("arm", {0.5f, 0});
    arm->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    // The anchor lands on world (0, 0), the base's centre. The boxes overlap there, so the arm's
    // turn relies on the joined pair not colliding.
    hinge->set_anchor({-0.5f, 0});
    hinge->set_connected_body(base->GetComponent<Rigidbody2D>());
    hinge->set_use_limits(true);
    hinge->set_limits({.min = -30, .max = 45});
    hinge->set_use_motor(true);
    hinge->set_motor({.motor_speed = GetParam().motor_speed, .max_motor_torque = 100});
    // 100 steps are 2 s, enough for 180 degrees at 90 a second, so stopping at 45 or -30 is the
    // work of the limits. The base is static and unturned, which makes the joint's angle equal to
    // the arm's own rotation.
    Steps(100);
    EXPECT_NEAR(hinge->joint_angle(), GetParam().want_angle, 1);
    EXPECT_NEAR(arm->GetComponent<Rigidbody2D>()->rotation(), GetParam().want_angle, 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeLimitTest,
                         ::testing::Values(LimitCase{90, 45}, LimitCase{-90, -30}));

TEST_F(JointsTest, AMotorTurnsTheOwnBodyAgainstTheConnectedOne) {
    GameObject* base = Box("base", {0, 0}, 1000);
    base->GetComponent<Rigidbody2D>()->set_body_type(engine::RigidbodyType2D::Static);
    GameObject* arm = Box("arm", {0, 0});
    arm->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->set_connected_body(base->GetComponent<Rigidbody2D>());
    hinge->set_use_motor(true);
    hinge->set_motor({.motor_speed = 90, .max_motor_torque = 1000});
    // One second at 90 degrees a second makes 90 degrees. The positive sign matters as much as the
    // size: the joint's angle grows as its own body turns counter-clockwise.
    Steps(50);
    EXPECT_NEAR(hinge->joint_speed(), 90, 1);
    EXPECT_NEAR(arm->GetComponent<Rigidbody2D>()->rotation(), 90, 3);
    EXPECT_NEAR(hinge->joint_angle(), 90, 3);
}

TEST_F(JointsTest, AWheelRidesOnItsSpringAndComesLooseWhenCleared) {
    Ground();
    GameObject* chassis = Box("chassis", {0, 2}, 10);
    chassis->GetComponent<engine::BoxCollider2D>()->set_size({4, 0.5f});
    GameObject* wheel = Make("wheel");
    wheel->transform()->set_position(Vec3(1.5f, 1, 0));
    wheel->AddComponent<Rigidbody2D>();
    wheel->AddComponent<engine::CircleCollider2D>()->set_radius(0.5f);
    auto* joint = chassis->AddComponent<WheelJoint2D>();
    // Chassis-local (1.5, -1) is world (1.5, 1), the wheel's centre, so the wheel starts at y = -1
    // in the chassis's frame. The checks below look for it to have moved up from there along the
    // upright axis set by the angle of 90.
    joint->set_anchor({1.5f, -1});
    joint->set_connected_body(wheel->GetComponent<Rigidbody2D>());
    joint->set_suspension({.damping_ratio = 0.7f, .frequency = 4, .angle = 90});
    Steps(100);
    EXPECT_TRUE(joint->is_active());
    // Where the wheel sits in the chassis's frame: on its axle line, the spring pressed in.
    const Vec3 w = chassis->transform()->InverseTransformPoint(wheel->transform()->position());
    EXPECT_NEAR(w.x, 1.5f, 0.02f);
    EXPECT_GT(w.y, -1.0f) << "the spring gave under the chassis";
    EXPECT_LT(w.y, -0.2f);

    joint->set_connected_body(nullptr);
    wheel->GetComponent<Rigidbody2D>()->set_velocity({6, 0});
    Steps(50);
    // The axle held the two about 1.5 apart in x, so a lead of more than 3 needs a wheel that is
    // no longer tied to the chassis.
    EXPECT_GT(wheel->transform()->position().x - chassis->transform()->position().x, 3.0f)
        << "the wheel rolled off on its own";
}

TEST_F(JointsTest, AJointWaitsForItsBodies) {
    GameObject* a = Box("a", {0, 0});
    GameObject* b = Make("b");
    b->SetActive(false);
    b->transform()->set_position(Vec3(1, 0, 0));
    b->AddComponent<Rigidbody2D>();
    b->AddComponent<engine::BoxCollider2D>();
    auto* hinge = a->AddComponent<HingeJoint2D>();
    hinge->set_connected_body(b->GetComponent<Rigidbody2D>());
    Steps(1);
    EXPECT_FALSE(hinge->is_active());
    // Nothing is called on the hinge after this, so the joint has to notice by itself that its
    // connected body has become active.
    b->SetActive(true);
    Steps(1);
    EXPECT_TRUE(hinge->is_active());
}

TEST_F(JointsTest, AJointWithoutABodyOnItsObjectIsReported) {
    // Capture starts before the component is added, so a report made at any moment from then on is
    // counted. The three frames show that it is not repeated.
    engine::Log::StartCapture();
    GameObject* lonely = Make("lonely");
    lonely->AddComponent<HingeJoint2D>();
    Steps(3);
    int reports = 0;
    for (const auto& line : engine::Log::Captured()) {
        reports += line.text.find("/lonely") != std::string::npos &&
                   line.text.find("needs a Rigidbody2D") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace physics_test
