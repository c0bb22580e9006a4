/*
 * Builds small scenes of colliders and bodies, advances the simulation with Steps, and checks
 * which body owns each collider, how many shapes it has and where its bounds lie. Single tests
 * cover ownership changes, scaling, one- and two-sided edges and materials, while a table of shape
 * recipes feeds one parameterised test. The order of calls matters: some results are read straight
 * after a setter or AddComponent, others only after a step, and that timing is part of what is
 * checked.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::Rigidbody2D;

class CollidersTest : public PhysicsTest {};

TEST_F(CollidersTest, AChildColliderMovesWithItsParentsBody) {
    Ground();
    GameObject* car = Box("car", {0, 5});
    GameObject* part = Make("part", car);
    part->transform()->set_local_position(Vec3(3, 0, 0));
    auto* part_box = part->AddComponent<engine::BoxCollider2D>();
    Steps(2);
    // The part has no body of its own, so its collider belongs to the nearest body above it. The
    // count of 2 below is the car's own box plus this one.
    EXPECT_EQ(part_box->attached_rigidbody(), car->GetComponent<Rigidbody2D>());
    EXPECT_EQ(car->GetComponent<Rigidbody2D>()->attached_colliders().size(), 2u);
    const float start = part_box->bounds().center.y;
    Steps(20);
    EXPECT_LT(part_box->bounds().center.y, start - 0.5f);
    // With no collider offset, the bounds centre must coincide with the child's transform, so the
    // physics shape and the scene hierarchy agree after the fall.
    EXPECT_NEAR(part_box->bounds().center.x, part->transform()->position().x, 1e-3f);
    EXPECT_NEAR(part_box->bounds().center.y, part->transform()->position().y, 1e-3f);
}

TEST_F(CollidersTest, AChildThatGetsItsOwnBodyFallsOnItsOwn) {
    GameObject* car = Box("car", {0, 5});
    auto* car_rb = car->GetComponent<Rigidbody2D>();
    car_rb->set_mass(40);
    // Without gravity the car keeps its height, so any later drop can only come from the piece
    // having its own body.
    car_rb->set_gravity_scale(0);
    car_rb->set_velocity({4, 0});
    GameObject* part = Make("part", car);
    part->transform()->set_local_position(Vec3(3, 0, 0));
    auto* part_box = part->AddComponent<engine::BoxCollider2D>();
    // A grandchild without a body shows that ownership is settled for the whole subtree, not just
    // for the object that receives the new body.
    GameObject* bolt = Make("bolt", part);
    auto* bolt_circle = bolt->AddComponent<engine::CircleCollider2D>();
    Steps(5);
    ASSERT_EQ(part_box->attached_rigidbody(), car_rb);

    // The vehicle break-up: a piece gets a body of its own at run time.
    auto* part_rb = part->AddComponent<Rigidbody2D>();
    // Checked before any further step: colliders change owner as soon as the body is added.
    EXPECT_EQ(part_box->attached_rigidbody(), part_rb);
    EXPECT_EQ(bolt_circle->attached_rigidbody(), part_rb) << "body-less children come along";
    // Both the part's box and the bolt's circle have left, leaving only the car's own box.
    EXPECT_EQ(car_rb->attached_colliders().size(), 1u);
    EXPECT_FLOAT_EQ(car_rb->mass(), 40) << "the old body's mass is kept";
    EXPECT_NEAR(part_rb->velocity().x, 4, 1e-3f) << "the piece flies on with the car's motion";

    const float car_y = car->transform()->position().y;
    const float part_y = part->transform()->position().y;
    Steps(25);
    EXPECT_NEAR(car->transform()->position().y, car_y, 1e-4f);
    EXPECT_LT(part->transform()->position().y, part_y - 0.5f) << "it falls, the car does not";
    car_rb->AddForce({400, 0}, engine::ForceMode2D::Impulse);
    // The impulse adds 400 / 40 = 10 to the existing speed of 4, giving 14. A mass recomputed from
    // the remaining colliders would give a different speed.
    EXPECT_NEAR(car_rb->velocity().x, 14, 1e-3f) << "mass 40 after the piece left";
}

TEST_F(CollidersTest, DestroyingABodyHandsItsCollidersOn) {
    GameObject* car = Box("car", {0, 5});
    GameObject* part = Make("part", car);
    // The body is added before the collider, so the box starts out on the part's body rather than
    // the car's.
    part->AddComponent<Rigidbody2D>();
    auto* part_box = part->AddComponent<engine::BoxCollider2D>();
    Steps(1);
    engine::DestroyImmediate(part->GetComponent<Rigidbody2D>());
    // The collider falls back to the parent's body at once, without a step in between.
    EXPECT_EQ(part_box->attached_rigidbody(), car->GetComponent<Rigidbody2D>());
    Steps(1);
    // One shape after the step means the box was neither lost with its old body nor added twice to
    // the new one.
    EXPECT_EQ(part_box->shape_count(), 1);
}

TEST_F(CollidersTest, TheObjectsScaleIsPartOfTheShape) {
    GameObject* a = Make("a");
    a->transform()->set_local_scale(Vec3(2, 3, 1));
    auto* box = a->AddComponent<engine::BoxCollider2D>();
    // The unset box size is 1 x 1, so a scale of (2, 3) gives bounds of 2 x 3. No step has run
    // yet: a new collider takes the scale on creation.
    EXPECT_NEAR(box->bounds().size().x, 2, 1e-4f);
    EXPECT_NEAR(box->bounds().size().y, 3, 1e-4f);
    GameObject* b = Make("b");
    b->transform()->set_local_scale(Vec3(1, 4, 1));
    auto* circle = b->AddComponent<engine::CircleCollider2D>();
    // A circle cannot become an ellipse, so scale (1, 4) turns the default diameter of 1 into 4 on
    // both axes.
    EXPECT_NEAR(circle->bounds().size().x, 4, 1e-4f) << "a circle follows the larger scale";
    // Scaling later reshapes it at the next step.
    a->transform()->set_local_scale(Vec3(1, 1, 1));
    Steps(1);
    EXPECT_NEAR(box->bounds().size().x, 1, 1e-4f);
}

// Same as the previous test, but the scaled object carries a moving body, whose pose is also being
// simulated. Only the size is checked, since the box is falling.
TEST_F(CollidersTest, AScaledBodyObjectReshapesItsColliders) {
    GameObject* box = Box("box", {0, 5});
    auto* collider = box->GetComponent<engine::BoxCollider2D>();
    Steps(1);
    box->transform()->set_local_scale(Vec3(3, 3, 1));
    Steps(1);
    EXPECT_NEAR(collider->bounds().size().x, 3, 1e-3f);
}

TEST_F(CollidersTest, AColliderMovedOnItsBodyMovesItsShape) {
    GameObject* car = Box("car", {0, 5});
    car->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    GameObject* part = Make("part", car);
    auto* part_box = part->AddComponent<engine::BoxCollider2D>();
    Steps(1);
    part->transform()->set_local_position(Vec3(4, 0, 0));
    Steps(1);
    // The car stays at x = 0, so the child's local x of 4 is also its world x.
    EXPECT_NEAR(part_box->bounds().center.x, 4, 1e-4f);
}

struct BoundsCase {
    // Serves as both object name and test name suffix, so it must be unique and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<engine::Collider2D*(GameObject*)> make;
    Vec2 center, size;
    // Expected shape_count: one collider may be built from several physics shapes.
    int pieces;
};

const BoundsCase kBoundsCases[] = {
    {"box_with_offset",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::BoxCollider2D>();
         c->set_size({2, 1});
         c->set_offset({1, 0});
         return c;
     },
     {1, 0},
     {2, 1},
     1},
    {"rounded_box",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::BoxCollider2D>();
         // The radius grows the box outward on every side: 1 + 2 * 0.25 = 1.5.
         c->set_edge_radius(0.25f);
         return c;
     },
     {0, 0},
     {1.5f, 1.5f},
     1},
    {"vertical_capsule",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::CapsuleCollider2D>();
         c->set_size({1, 3});
         return c;
     },
     {0, 0},
     {1, 3},
     3},
    {"horizontal_capsule",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::CapsuleCollider2D>();
         c->set_size({4, 1});
         c->set_direction(engine::CapsuleDirection2D::Horizontal);
         return c;
     },
     {0, 0},
     {4, 1},
     3},
    {"round_capsule_is_a_circle",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::CapsuleCollider2D>();
         // Equal width and height leave no straight section, so one shape is enough where the
         // longer capsules need three.
         c->set_size({2, 2});
         return c;
     },
     {0, 0},
     {2, 2},
     1},
    {"concave_polygon_in_pieces",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::PolygonCollider2D>();
         // An L with an inward corner at (1, 1). Box2D polygons are convex, so it has to be split,
         // here into two pieces.
         c->set_points({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
         return c;
     },
     {1.5f, 1.5f},
     {3, 3},
     2},
    {"polygon_of_twelve_points",
     [](GameObject* g) {
         std::vector<Vec2> points;
         for (int i = 0; i < 12; ++i) {
             // Steps of 30 degrees on a radius of 2. Points 0, 3, 6 and 9 land on the axes, which
             // makes the bounds exactly 4 x 4. Twelve corners exceed Box2D's limit of eight per
             // polygon, hence two pieces.
             const float a = static_cast<float>(i) * 3.14159265f / 6;
             points.push_back({2 * std::cos(a), 2 * std::sin(a)});
         }
         auto* c = g->AddComponent<engine::PolygonCollider2D>();
         c->set_points(points);
         return c;
     },
     {0, 0},
     {4, 4},
     2},
    {"two_sided_edge",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::EdgeCollider2D>();
         // Three points make two segments, each a shape of its own.
         c->set_points({{-2, 0}, {0, 1}, {2, 0}});
         return c;
     },
     {0, 0.5f},
     {4, 1},
     2},
    {"one_sided_edge",
     [](GameObject* g) {
         auto* c = g->AddComponent<engine::EdgeCollider2D>();
         c->set_points({{2, 0}, {-2, 0}});
         c->set_one_sided(true);
         return c;
     },
     {0, 0},
     {4, 0},
     1},
};

class BoundsTest : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

// No step is run, so shape count and bounds must already reflect the setters called after
// AddComponent. The object is left where Make puts it, and the expected centres are therefore
// relative to the origin.
TEST_P(BoundsTest, ShapesHaveTheirDesignedSize) {
    const BoundsCase& c = GetParam();
    GameObject* g = Make(c.name);
    engine::Collider2D* collider = c.make(g);
    EXPECT_EQ(collider->shape_count(), c.pieces);
    const engine::Bounds b = collider->bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-3f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-3f);
    EXPECT_NEAR(b.size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(b.size().y, c.size.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoundsTest, ::testing::ValuesIn(kBoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollidersTest, AOneSidedEdgeHoldsFromAboveOnly) {
    GameObject* ground = Make("ground");
    auto* edge = ground->AddComponent<engine::EdgeCollider2D>();
    // Point order picks the solid side: running from right to left makes the top hold. Reversing
    // the points would turn the surface over.
    edge->set_points({{10, 0}, {-10, 0}});
    edge->set_one_sided(true);
    GameObject* from_above = Box("from_above", {-3, 2});
    // Placed 6 units to the side of the other box so that the two never meet.
    GameObject* from_below = Box("from_below", {3, -2});
    from_below->GetComponent<Rigidbody2D>()->set_velocity({0, 10});
    float highest = -2;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // The peak is tracked every step because the final height alone would not show how far the
        // box rose through the edge.
        highest = std::max(highest, from_below->transform()->position().y);
    }
    EXPECT_NEAR(from_above->transform()->position().y, 0.5f, 0.05f);
    EXPECT_GT(highest, 2.0f) << "it rose through from below";
    EXPECT_NEAR(from_below->transform()->position().y, 0.5f, 0.05f) << "and landed on top";
}

TEST_F(CollidersTest, ATwoSidedEdgeHoldsFromBothSides) {
    Make("ceiling")->AddComponent<engine::EdgeCollider2D>()->set_points({{-10, 0}, {10, 0}});
    GameObject* box = Box("box", {0, -2});
    auto* rb = box->GetComponent<Rigidbody2D>();
    // With gravity off nothing pulls the box back down, so only the edge can keep it below.
    rb->set_gravity_scale(0);
    rb->set_velocity({0, 20});
    Steps(30);
    // A 1 x 1 box touching the edge from below has its centre at -0.5; the extra 0.05 allows for
    // slight overlap.
    EXPECT_LT(box->transform()->position().y, -0.45f);
}

TEST_F(CollidersTest, AMaterialSetsFrictionAndBounce) {
    Ground();
    GameObject* ball = Make("ball");
    ball->transform()->set_position(Vec3(0, 5, 0));
    ball->AddComponent<Rigidbody2D>();
    auto* circle = ball->AddComponent<engine::CircleCollider2D>();
    auto material = std::make_shared<engine::PhysicsMaterial2D>();
    material->bounciness = 1;
    material->friction = 0;
    circle->set_shared_material(engine::AssetRef<engine::PhysicsMaterial2D>("bouncy", material));
    // The collider reports the shared material's value right after assignment.
    EXPECT_FLOAT_EQ(circle->bounciness(), 1);
    // Lets the ball fall and hit the ground first, so that its starting height of 5 is not
    // mistaken for the height of a bounce.
    Steps(60);
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        highest = std::max(highest, ball->transform()->position().y);
    }
    EXPECT_GT(highest, 4.0f) << "it bounces back up near where it fell from";
}

}  // namespace
}  // namespace physics_test
