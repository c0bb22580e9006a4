/*
 * Moves 2D rigid bodies through fixed steps of 0.02 s and compares velocity, pose, mass and
 * contacts with values worked out by hand. A test sets up a body, changes its state, calls Steps
 * and reads the result; the number of steps is therefore part of the expected value. Many tests
 * build their body through Floating, so that gravity and angular drag do not blur the sums.
 * Impulses and automatic mass are read back without a step, while forces, move targets and contact
 * changes are read after one. The parameterised fixtures run one scenario over tables of speeds,
 * constraints and rotations.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::ForceMode2D;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;

class Rigidbody2DTest : public PhysicsTest {
public:
    // Takes gravity and angular drag away so that a change in velocity comes from what the test
    // applies. Linear drag is left as Box made it; a test that needs none has to clear it itself.
    Rigidbody2D* Floating(const std::string& name, Vec2 p, float mass = 1) {
        auto* rb = Box(name, p, mass)->GetComponent<Rigidbody2D>();
        rb->set_gravity_scale(0);
        rb->set_angular_drag(0);
        return rb;
    }
};

TEST_F(Rigidbody2DTest, AForceActsForOneStep) {
    Rigidbody2D* rb = Floating("box", {0, 0}, 25);
    rb->AddForce({500, -250});
    Steps(1);
    // Δv = F / m × 0.02
    EXPECT_NEAR(rb->velocity().x, 500.0f / 25 * 0.02f, 1e-4f);
    // With mass 25 the expected change is 500 / 25 × 0.02 = 0.4 in x and -250 / 25 × 0.02 = -0.2
    // in y.
    EXPECT_NEAR(rb->velocity().y, -250.0f / 25 * 0.02f, 1e-4f);
    // A force that stayed on would bring x to 1.6 after four steps in all.
    Steps(3);
    EXPECT_NEAR(rb->velocity().x, 0.4f, 1e-4f) << "the force is gone after its step";
}

TEST_F(Rigidbody2DTest, DoublingTheMassHalvesTheResponse) {
    Rigidbody2D* light = Floating("light", {0, 0}, 25);
    Rigidbody2D* heavy = Floating("heavy", {5, 0}, 25);
    heavy->set_mass(50);
    // A collider added later must not undo the mass.
    GameObject* extra = Make("extra", heavy->game_object());
    // The circle sits on a child object but counts towards the parent's body, so a mass derived
    // again from the shapes would replace the 50 set above.
    extra->AddComponent<engine::CircleCollider2D>()->set_radius(2);
    // This step runs before the forces are added, so the new collider is in place when the mass is
    // read and when the pushes act.
    Steps(1);
    EXPECT_FLOAT_EQ(heavy->mass(), 50);
    light->AddForce({1000, 0});
    heavy->AddForce({1000, 0});
    Steps(1);
    // The same force gives 1000 / 25 × 0.02 = 0.8 on the light body and 1000 / 50 × 0.02 = 0.4 on
    // the heavy one.
    EXPECT_NEAR(light->velocity().x, 0.8f, 1e-4f);
    EXPECT_NEAR(heavy->velocity().x, 0.4f, 1e-4f);
}

TEST_F(Rigidbody2DTest, AnImpulseChangesTheVelocityAtOnce) {
    Rigidbody2D* rb = Floating("box", {0, 0}, 4);
    rb->AddForce({8, 0}, ForceMode2D::Impulse);
    // No step runs before this read: 8 / 4 = 2 must be there as soon as AddForce returns.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, AForceOffTheCentreTurnsTheBody) {
    Rigidbody2D* rb = Floating("box", {0, 0});
    // The lever arm is (0.5, 0) and the force points up, so the torque is 0.5 × 100 = 50, positive
    // and thus counter-clockwise. The push still acts in full on the linear velocity: 100 / 1 ×
    // 0.02 = 2.
    rb->AddForceAtPosition({0, 100}, {0.5f, 0});
    Steps(1);
    EXPECT_GT(rb->angular_velocity(), 0.0f) << "pushed up on its right: counter-clockwise";
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
}

// A speed in units per second and the least number of sub-steps the world must split one step
// into. The cases travel 1, 2, 3 and 6 units per step, and their minimums of 1, 2, 2 and 4 keep
// each sub-step to 1.5 units or less.
struct SpeedCase {
    float speed;
    int min_sub_steps;
};
class FastBodyTest : public Rigidbody2DTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(FastBodyTest, KeepsItsSpeedOverAStep) {
    const SpeedCase c = GetParam();
    Rigidbody2D* rb = Floating("shot", {0, 0});
    // Floating leaves linear drag alone, and at 300 units per second even a little drag would
    // exceed the tolerance of 0.001.
    rb->set_linear_drag(0);
    rb->set_velocity({c.speed, 0});
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.speed, 1e-3f);
    EXPECT_NEAR(rb->position().x, c.speed * 0.02f, 1e-3f);
    // A lower bound, so the world may split the step more finely without failing the test.
    EXPECT_GE(physics_->last_sub_steps(), c.min_sub_steps);
    // A second step shows that the speed carries over from one step to the next and is not just
    // restored within the first.
    Steps(1);
    EXPECT_NEAR(rb->position().x, c.speed * 0.04f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBodyTest,
                         ::testing::Values(SpeedCase{50, 1}, SpeedCase{100, 2}, SpeedCase{150, 2},
                                           SpeedCase{300, 4}));

TEST_F(Rigidbody2DTest, AFastSpinIsNotCut) {
    Rigidbody2D* rb = Floating("spinner", {0, 0});
    // At 9000 degrees per second one step turns the body by 9000 × 0.02 = 180 degrees, so a cap on
    // the turn per step would show in both checks.
    rb->set_angular_velocity(9000);
    Steps(1);
    EXPECT_NEAR(rb->angular_velocity(), 9000, 1);
    EXPECT_NEAR(rb->rotation(), 180, 0.1f);
}

TEST_F(Rigidbody2DTest, AngularVelocityIsInDegreesPerSecond) {
    Rigidbody2D* rb = Floating("box", {0, 0});
    rb->set_angular_velocity(90);
    // Fifty steps of 0.02 s make one second, so the angle equals the speed. It is read from the
    // body and from the transform, which must agree.
    Steps(50);
    EXPECT_NEAR(rb->rotation(), 90, 0.01f);
    EXPECT_NEAR(rb->transform()->euler_angles().z, 90, 0.01f);
}

TEST_F(Rigidbody2DTest, KinematicSwitchingKeepsThePose) {
    Ground();
    GameObject* box = Box("box", {3, 0.5f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    // The box settles on the ground first; the pose saved below is then a resting one and later
    // drift can be blamed on the switch.
    Steps(30);
    const Vec3 rest = box->transform()->position();
    rb->set_is_kinematic(true);
    // Compared exactly and before any step, because the switch itself must not write to the
    // transform.
    EXPECT_EQ(box->transform()->position(), rest);
    EXPECT_TRUE(rb->is_kinematic());
    Steps(10);
    EXPECT_NEAR(box->transform()->position().x, rest.x, 1e-3f);
    EXPECT_NEAR(box->transform()->position().y, rest.y, 1e-3f);
    rb->set_is_kinematic(false);
    Steps(10);
    // The tolerance is wider than in the kinematic phase, as the box is dynamic again and its
    // contact with the ground may settle anew.
    EXPECT_NEAR(box->transform()->position().y, rest.y, 1e-2f);
}

TEST_F(Rigidbody2DTest, AKinematicBodyIsMovedOnlyByCode) {
    // Built with Box and not Floating: gravity is left on, so holding still at y = 5 proves that
    // the kinematic type ignores it.
    Rigidbody2D* rb = Box("k", {0, 5})->GetComponent<Rigidbody2D>();
    rb->set_body_type(RigidbodyType2D::Kinematic);
    Steps(10);
    EXPECT_FLOAT_EQ(rb->position().y, 5) << "no gravity";
    rb->set_velocity({1, 0});
    Steps(50);
    EXPECT_NEAR(rb->position().x, 1, 1e-3f);
}

TEST_F(Rigidbody2DTest, NotSimulatedLeavesContactsAndQueries) {
    Ground();
    GameObject* box = Box("box", {0, 0.5f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    auto* log = box->AddComponent<ContactLog>();
    // Three steps give one enter followed by two stays, which is what the count of 2 further down
    // relies on.
    Steps(3);
    ASSERT_EQ(log->enter, 1);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0.5f}),
              box->GetComponent<engine::BoxCollider2D>());

    rb->set_simulated(false);
    // The exit is expected from the first step after the body leaves the simulation.
    Steps(1);
    EXPECT_EQ(log->exit, 1);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0.5f}), nullptr);
    // The ray starts above the box and points straight down through it, so it would meet the box
    // before the ground if the box could still be hit.
    auto hit = engine::Physics2D::Raycast({0, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "ground") << "the ray passes the box";
    const Vec3 held = box->transform()->position();
    Steps(20);
    EXPECT_EQ(box->transform()->position(), held) << "no gravity either";
    // Still the two stays from the first three steps: none were added while the body was out of
    // the simulation.
    EXPECT_EQ(log->stay, 2);

    rb->set_simulated(true);
    Steps(1);
    // Coming back counts as a new contact with its own enter, not as a continued stay.
    EXPECT_EQ(log->enter, 2);
}

// The flags say which motions must remain possible under the constraints; the name becomes the
// suffix of the test's name.
struct ConstraintCase {
    const char* name;
    RigidbodyConstraints2D constraints;
    bool x_moves, y_moves, turns;
};

const ConstraintCase kConstraintCases[] = {
    {"none", RigidbodyConstraints2D::None, true, true, true},
    {"freeze_x", RigidbodyConstraints2D::FreezePositionX, false, true, true},
    {"freeze_y", RigidbodyConstraints2D::FreezePositionY, true, false, true},
    {"freeze_position", RigidbodyConstraints2D::FreezePosition, false, false, true},
    {"freeze_rotation", RigidbodyConstraints2D::FreezeRotation, true, true, false},
    {"freeze_all", RigidbodyConstraints2D::FreezeAll, false, false, false},
};

class ConstraintTest : public Rigidbody2DTest,
                       public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FreezeWhatTheySay) {
    const ConstraintCase& c = GetParam();
    // Gravity has to stay on here, since it is what moves the body along y when that axis is free.
    Rigidbody2D* rb = Box("box", {2, 3})->GetComponent<Rigidbody2D>();
    rb->set_constraints(c.constraints);
    Steps(1);
    // Gravity pulls, a push goes sideways and a spin is asked for.
    rb->AddForce({3, 0}, ForceMode2D::Impulse);
    rb->set_angular_velocity(180);
    Steps(25);
    const Vec2 p = rb->position();
    // Comparing two booleans checks both directions: a frozen axis that moves fails, and so does a
    // free axis that stays put. The limits of 0.1 units and 1 degree separate real motion from
    // solver noise.
    EXPECT_EQ(std::abs(p.x - 2) > 0.1f, c.x_moves) << p.x;
    EXPECT_EQ(std::abs(p.y - 3) > 0.1f, c.y_moves) << p.y;
    EXPECT_EQ(std::abs(rb->rotation()) > 1, c.turns) << rb->rotation();
    // Teleports keep the lock where the body now is.
    rb->set_position({10, 10});
    Steps(10);
    if (!c.x_moves) {
        EXPECT_NEAR(rb->position().x, 10, 1e-2f);
    }
    if (!c.y_moves) {
        EXPECT_NEAR(rb->position().y, 10, 1e-2f);
    }
}

// The generator turns the case name into a readable suffix such as freeze_x. GoogleTest needs
// these to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Constraints, ConstraintTest, ::testing::ValuesIn(kConstraintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rigidbody2DTest, RemovingConstraintsFreesTheBody) {
    Rigidbody2D* rb = Box("box", {0, 3})->GetComponent<Rigidbody2D>();
    rb->set_constraints(RigidbodyConstraints2D::FreezePositionY);
    Steps(10);
    EXPECT_NEAR(rb->position().y, 3, 1e-3f);
    rb->set_constraints(RigidbodyConstraints2D::None);
    // Ten steps are 0.2 s, in which the freed body must fall by more than 0.1 from y = 3.
    Steps(10);
    EXPECT_LT(rb->position().y, 2.9f);
}

// Angles in degrees. The wanted angle is kept apart from the target because the two can differ by
// whole turns.
struct MoveRotationCase {
    RigidbodyType2D type;
    float from, to, want;
};
class MoveRotationTest : public Rigidbody2DTest,
                         public ::testing::WithParamInterface<MoveRotationCase> {};

TEST_P(MoveRotationTest, ReachesItsTargetInOneStep) {
    const MoveRotationCase c = GetParam();
    Rigidbody2D* rb = Floating("box", {0, 0});
    rb->set_body_type(c.type);
    rb->set_rotation(c.from);
    rb->set_angular_velocity(0);
    // This step runs before the move is asked for, so the start angle is in place and the next
    // step holds nothing but the turn.
    Steps(1);
    rb->MoveRotation(c.to);
    Steps(1);
    EXPECT_NEAR(rb->rotation(), c.want, 1e-2f);
    EXPECT_NEAR(rb->angular_velocity(), 0, 1e-3f) << "the velocity is as it was";
    // A turn of 90 degrees in one step needs 4500 degrees per second; if that speed outlived the
    // step, the body would run past its target here.
    Steps(3);
    EXPECT_NEAR(rb->rotation(), c.want, 1e-2f);
}

// In the third case the plain difference from 350 to 10 is -340, while the shorter way is +20, so
// the body ends at 370 and not at 10.
INSTANTIATE_TEST_SUITE_P(
    Turns, MoveRotationTest,
    ::testing::Values(MoveRotationCase{RigidbodyType2D::Dynamic, 0, 90, 90},
                      MoveRotationCase{RigidbodyType2D::Dynamic, 0, 170, 170},
                      // The shorter way round, counting on from where the body is.
                      MoveRotationCase{RigidbodyType2D::Dynamic, 350, 10, 370},
                      MoveRotationCase{RigidbodyType2D::Kinematic, 0, -45, -45}));

TEST_F(Rigidbody2DTest, MovePositionSweepsAndKeepsTheVelocity) {
    Rigidbody2D* rb = Floating("box", {0, 0});
    rb->set_velocity({1, 0});
    // The body's own velocity would carry it 0.02 along x in this step. The target wins for the
    // position, and the velocity of 1 is back afterwards.
    rb->MovePosition({3, 2});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 3, 1e-3f);
    EXPECT_NEAR(rb->position().y, 2, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST_F(Rigidbody2DTest, ValuesSetBeforeTheBodyExistsApplyWhenItDoes) {
    GameObject* box = Make("box");
    // Switched off before the components are added, so the setters below run while there is no
    // simulated body to receive their values.
    box->SetActive(false);
    auto* rb = box->AddComponent<Rigidbody2D>();
    box->AddComponent<engine::BoxCollider2D>();
    rb->set_velocity({0, 10});
    rb->set_mass(3);
    rb->set_gravity_scale(0);
    box->SetActive(true);
    // The kept velocity moves the body by 10 × 0.02 = 0.2 in the first step.
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 10, 1e-4f);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_NEAR(rb->position().y, 0.2f, 1e-4f);
}

TEST_F(Rigidbody2DTest, AutoMassFollowsTheColliders) {
    Rigidbody2D* rb = Floating("box", {0, 0});
    rb->set_use_auto_mass(true);
    // No step follows the change of size or density, so the mass has to be up to date as soon as
    // it is read: 2 × 3 × 1 = 6, then 2 × 3 × 2 = 12.
    rb->game_object()->GetComponent<engine::BoxCollider2D>()->set_size({2, 3});
    EXPECT_NEAR(rb->mass(), 6, 1e-4f) << "density 1 × area 6";
    rb->game_object()->GetComponent<engine::BoxCollider2D>()->set_density(2);
    EXPECT_NEAR(rb->mass(), 12, 1e-4f);
}

}  // namespace
}  // namespace physics_test
