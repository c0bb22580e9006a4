/*
 * Checks both directions of the exchange between physics bodies and object transforms. Steps
 * writes simulated poses to the transforms, and takes positions, angles and scales set from code
 * into the bodies and their colliders. The hierarchy adds rules of its own: a dynamic body under a
 * moving parent keeps its world pose, while a kinematic one follows the parent. A final test runs
 * one pile in two engine instances and demands equal results.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;

class TransformSyncTest : public PhysicsTest {};

TEST_F(TransformSyncTest, AFallingBodyMovesItsTransform) {
    GameObject* box = Box("box", {0, 10});
    Steps(25);
    const Vec3 p = box->transform()->position();
    EXPECT_LT(p.y, 9.0f);
    // The body and its transform are read after the same step and must agree; the drop of over 1
    // unit in 0.5 s shows that neither simply stood still.
    EXPECT_FLOAT_EQ(p.y, box->GetComponent<Rigidbody2D>()->position().y);
}

TEST_F(TransformSyncTest, TheObjectKeepsItsDepth) {
    GameObject* box = Box("box", {0, 10});
    // Physics works in x and y, so writing a pose back must leave the z of -3 as it was.
    box->transform()->set_position(Vec3(0, 10, -3));
    Steps(10);
    EXPECT_FLOAT_EQ(box->transform()->position().z, -3);
}

TEST_F(TransformSyncTest, MovingTheTransformFromCodeMovesTheBody) {
    GameObject* box = Box("box", {0, 10});
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->set_gravity_scale(0);
    Steps(1);
    box->transform()->set_position(Vec3(40, -3, 0));
    box->transform()->set_euler_angles(Vec3(0, 0, 30));
    // A single step has to take both the new position and the new angle into the body. With
    // gravity off and no velocity, nothing else moves it.
    Steps(1);
    EXPECT_NEAR(rb->position().x, 40, 1e-4f);
    EXPECT_NEAR(rb->position().y, -3, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
}

TEST_F(TransformSyncTest, AKinematicBodyMovedByItsTransformCarriesWhatStandsOnIt) {
    GameObject* platform = Make("platform");
    auto* prb = platform->AddComponent<Rigidbody2D>();
    prb->set_body_type(RigidbodyType2D::Kinematic);
    // The platform is 1 high and centred on y = 0, so its top is at 0.5.
    platform->AddComponent<engine::BoxCollider2D>()->set_size({6, 1});
    GameObject* box = Box("box", {0, 1.0f});
    // The box comes to rest first, so the height saved next is a fair base for the lift of 2.
    Steps(20);
    const float resting = box->transform()->position().y;
    // Lift the platform 2 units over 20 steps, as a tween would.
    for (int i = 1; i <= 20; ++i) {
        // Each move of 0.1 in a 0.02 s step amounts to 5 units per second. The body has to sweep
        // through it at that speed to push the box up; being placed there would give the contact
        // no motion.
        platform->transform()->set_position(Vec3(0, 0.1f * static_cast<float>(i), 0));
        Steps(1);
    }
    EXPECT_NEAR(platform->transform()->position().y, 2, 1e-4f);
    EXPECT_NEAR(prb->position().y, 2, 1e-3f);
    EXPECT_NEAR(box->transform()->position().y, resting + 2, 0.05f) << "carried, not left behind";
    // If the sweep speed stayed on the body, the platform would drift on after the last move.
    EXPECT_NEAR(prb->velocity().y, 0, 1e-4f) << "the sweep velocity does not stay";
}

TEST_F(TransformSyncTest, ScalingTheParentOfABodyReshapesItsColliders) {
    // A dynamic and a kinematic body under one parent that grows, as a screen does when it opens.
    GameObject* panel = Make("panel");
    panel->transform()->set_local_scale(Vec3(0.5f));
    for (const RigidbodyType2D type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        GameObject* holder = Make(type == RigidbodyType2D::Dynamic ? "dynamic" : "kinematic");
        // Passing false keeps the local values, so the holder takes on the panel's scale instead
        // of compensating for it.
        holder->transform()->SetParent(panel->transform(), false);
        auto* rb = holder->AddComponent<Rigidbody2D>();
        rb->set_body_type(type);
        rb->set_gravity_scale(0);
        GameObject* child = Make("shape");
        child->transform()->SetParent(holder->transform(), false);
        // The collider is on a child of the body, so the panel's scale has to reach it through two
        // levels of parents.
        auto* box = child->AddComponent<engine::BoxCollider2D>();
        box->set_size({2, 2});
        Steps(1);
        // A box of size 2 has a half extent of 1, which the panel's scale of 0.5 brings to 0.5; at
        // scale 1 it must return to 1.
        EXPECT_NEAR(box->bounds().extents.x, 0.5f, 1e-3f);
        panel->transform()->set_local_scale(Vec3(1));
        Steps(1);
        EXPECT_NEAR(box->bounds().extents.x, 1.0f, 1e-3f) << (type == RigidbodyType2D::Dynamic ? "dynamic" : "kinematic");
        // Shrinks the panel again, so the next body type starts from the same scale.
        panel->transform()->set_local_scale(Vec3(0.5f));
        Steps(1);
    }
}

TEST_F(TransformSyncTest, AFarJumpOfAKinematicBodyIsATeleport) {
    GameObject* platform = Make("platform");
    auto* prb = platform->AddComponent<Rigidbody2D>();
    prb->set_body_type(RigidbodyType2D::Kinematic);
    platform->AddComponent<engine::BoxCollider2D>();
    Steps(1);
    // 500 units in one step is too far to be a motion: the body is placed there directly. The
    // single sub-step proves it, since a sweep at such a speed would have been split.
    platform->transform()->set_position(Vec3(500, 0, 0));
    Steps(1);
    EXPECT_NEAR(prb->position().x, 500, 1e-3f);
    EXPECT_EQ(physics_->last_sub_steps(), 1) << "no sweep at 25000 units per second";
}

TEST_F(TransformSyncTest, ABodyUnderAMovingBodyKeepsItsOwnPose) {
    GameObject* cart = Box("cart", {0, 0});
    auto* cart_rb = cart->GetComponent<Rigidbody2D>();
    cart_rb->set_gravity_scale(0);
    cart_rb->set_velocity({10, 0});
    GameObject* rider = Make("rider", cart);
    rider->transform()->set_local_position(Vec3(0, 5, 0));
    rider->AddComponent<Rigidbody2D>()->set_gravity_scale(0);
    rider->AddComponent<engine::CircleCollider2D>();
    Steps(50);
    EXPECT_NEAR(cart->transform()->position().x, 10, 1e-2f);
    EXPECT_NEAR(rider->transform()->position().x, 0, 1e-3f) << "not dragged by its parent";
    EXPECT_NEAR(rider->transform()->position().y, 5, 1e-3f);
    // The cart covers 10 × 1 s = 10 units while the rider stays at world x = 0, so its local x
    // must become 0 - 10 = -10.
    EXPECT_NEAR(rider->transform()->local_position().x, -10, 1e-2f);
}

TEST_F(TransformSyncTest, AKinematicBodyUnderAMovingBodyFollowsIt) {
    // A rider frozen on its vehicle: kinematic bodies under the vehicle move with it.
    GameObject* cart = Box("cart", {0, 0});
    auto* cart_rb = cart->GetComponent<Rigidbody2D>();
    cart_rb->set_gravity_scale(0);
    cart_rb->set_velocity({10, 0});
    GameObject* rider = Make("rider", cart);
    rider->transform()->set_local_position(Vec3(0, 2, 0));
    auto* rider_rb = rider->AddComponent<Rigidbody2D>();
    rider_rb->set_body_type(RigidbodyType2D::Kinematic);
    // Even with its collider switched off, the body has to follow the vehicle.
    rider->AddComponent<engine::CircleCollider2D>()->set_enabled(false);
    Steps(50);
    EXPECT_NEAR(rider->transform()->position().x, cart->transform()->position().x, 1e-3f);
    // The reverse of the dynamic case: the local offset stays put and the world position changes.
    EXPECT_NEAR(rider->transform()->local_position().x, 0, 1e-3f);
    // One step of the cart is 10 × 0.02 = 0.2 units, so 0.25 allows a lag of one step and not of
    // two.
    EXPECT_NEAR(rider_rb->position().x, cart->transform()->position().x, 0.25f)
        << "the body trails its transform by one step at most";
}

TEST_F(TransformSyncTest, ATurningBodyTurnsItsTransform) {
    GameObject* wheel = Box("wheel", {0, 0});
    auto* rb = wheel->GetComponent<Rigidbody2D>();
    rb->set_gravity_scale(0);
    rb->set_angular_drag(0);
    rb->set_angular_velocity(-45);
    GameObject* child = Make("spoke", wheel);
    child->transform()->set_local_position(Vec3(1, 0, 0));
    Steps(50);
    // One second at -45 degrees per second ends at -45, which the transform reports as 315.
    EXPECT_NEAR(wheel->transform()->euler_angles().z, 315, 1e-2f);
    // The spoke has no body and follows through the hierarchy: (1, 0) turned by -45 degrees is
    // (√0.5, -√0.5), about (0.707, -0.707).
    EXPECT_NEAR(child->transform()->position().x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(child->transform()->position().y, -std::sqrt(0.5f), 1e-3f);
}

// Same calls, same world: two runs of a pile give bit-identical poses.
std::vector<Vec3> RunPile(PhysicsTest& test) {
    test.Ground();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 30; ++i) {
        // Five columns from x = -1.4 to 1.4, spaced 0.7 apart, with each box 1.1 higher than the
        // one before; the last starts at y = 32.9. Columns this close make the boxes strike one
        // another as they land, which gives the solver many contacts to order.
        boxes.push_back(test.Box("b" + std::to_string(i), {static_cast<float>(i % 5) * 0.7f - 1.4f,
                                                           1.0f + static_cast<float>(i) * 1.1f}));
    }
    test.Steps(200);
    std::vector<Vec3> out;
    // Poses are collected in the order of creation, so the same index means the same box in both
    // runs.
    for (GameObject* b : boxes) out.push_back(b->transform()->position());
    return out;
}

TEST_F(TransformSyncTest, TheSameCallsGiveTheSameWorld) {
    const std::vector<Vec3> first = RunPile(*this);
    // The restart discards the first world, so the components are registered again and physics_ is
    // pointed at the new one before the second pile is built.
    RestartEngine();
    engine::RegisterPhysicsComponents();
    physics_ = engine().AddSystem(std::make_unique<engine::PhysicsWorld>(Settings()));
    // Another heap layout for the second run.
    std::vector<std::unique_ptr<int[]>> noise;
    // The blocks differ in size, from 1 to 3664 ints, and stay allocated during the second run. A
    // result that depends on memory addresses, such as an order by pointer, could then differ.
    for (int i = 0; i < 100; ++i)
        noise.push_back(std::make_unique<int[]>(static_cast<std::size_t>(i * 37 + 1)));
    const std::vector<Vec3> second = RunPile(*this);
    ASSERT_EQ(first.size(), second.size());
    // Exact equality on purpose: a tolerance would hide small differences in the order of the
    // solver's work.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

}  // namespace
}  // namespace physics_test
