/*
 * Checks the Physics2D queries, that is rays, circle casts, circle overlaps and point overlaps,
 * along with the layer masks that filter them. Tests place colliders at known spots, mostly unit
 * boxes from Block, run one or more queries and compare names, order and distances with numbers
 * worked out from the box faces. Most query right after placing, with no step between, so new
 * colliders have to be found at once; moving an existing body is different and has its own test.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::Collider2D;
using engine::LayerMask;
using engine::Physics2D;
using engine::Rigidbody2D;

class QueriesTest : public PhysicsTest {
public:
    // A static 1 x 1 box at (x, y) on `layer`, at depth z.
    engine::BoxCollider2D* Block(const std::string& name, Vec2 p, const char* layer = "Default",
                                 float z = 0) {
        GameObject* g = Make(name);
        // The name has to be one the fixture has set, or the default layer's, since the number is
        // looked up from it.
        g->set_layer(engine::Layers::NameToLayer(layer));
        g->transform()->set_position(Vec3(p, z));
        return g->AddComponent<engine::BoxCollider2D>();
    }
};

TEST_F(QueriesTest, ARayFindsTheNearestColliderInItsMask) {
    Block("near_ground", {3, 0}, "ground");
    Block("bone", {6, 0}, "stickman");
    Block("wall", {1.5f, 0}, "Default");
    // The boxes are 1 wide, so near_ground's face is at 3 - 0.5 = 2.5 and the fraction is 2.5 /
    // 100 = 0.025. The wall's face, at x = 1, is nearer, so the mask has to be applied before the
    // nearest hit is chosen.
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, LayerMask::GetMask({"stickman", "ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "near_ground") << "the wall is not in the mask";
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.fraction, 0.025f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    // Block adds no Rigidbody2D, so there is no body to name and the transform is the collider's
    // own.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, hit.collider->transform());

    auto bone_only = Physics2D::Raycast({0, 0}, {1, 0}, 100, LayerMask::GetMask({"stickman"}));
    ASSERT_TRUE(bone_only);
    EXPECT_EQ(bone_only.collider->name(), "bone");
    // The bone's face is at x = 5.5, just past a reach of 5.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5, LayerMask::GetMask({"stickman"})))
        << "out of reach";
}

TEST_F(QueriesTest, ARaySkipsObjectsOutsideItsDepthRange) {
    Block("front", {2, 0}, "Default", -20);
    Block("middle", {4, 0}, "Default", 5);
    // The last two arguments bound the object's z. The box at z = -20 is nearer along the ray but
    // falls outside -10 to 10.
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::kAllLayers, -10, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "middle");
}

TEST_F(QueriesTest, RaycastAllGivesEveryColliderOnceNearestFirst) {
    Block("c", {6, 0});
    Block("a", {2, 0});
    Make("chain")->AddComponent<engine::EdgeCollider2D>()->set_points({{4, -2}, {4, 2}});
    Block("b", {4.6f, 0});
    // The ray meets a at 1.5, the chain at 4, b at 4.1 and c at 5.5. They were created in another
    // order, so the result has to be sorted by distance.
    auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 10);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "chain", "b", "c"}));
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(QueriesTest, ARayStartingInsideAColliderHitsItAtOnce) {
    Block("around", {0, 0});
    Block("beyond", {3, 0});
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "around");
    // Exactly 0, not the distance to the far face at 0.5 where the ray leaves the box.
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(QueriesTest, ARayOfNoLengthFindsNothingAndSaysSo) {
    Block("box", {0, 0});
    engine::Log::StartCapture();
    // Covers a zero direction, a zero distance and a negative one. The first ray starts inside the
    // box and still finds nothing, unlike a ray of some length.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10));
    EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, 0));
    EXPECT_TRUE(Physics2D::RaycastAll({-3, 0}, {1, 0}, -1).empty());
    bool logged = false;
    for (const auto& line : engine::Log::Captured()) {
        logged = logged || line.text.find("no length") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(QueriesTest, TriggersAreFoundAndBodiesThatAreNotSimulatedAreNot) {
    Block("zone", {2, 0})->set_is_trigger(true);
    GameObject* ghost = Box("ghost", {4, 0});
    // The ghost's face at x = 3.5 is well within reach. No step follows, so switching the
    // simulation off has to count for the very next query.
    ghost->GetComponent<Rigidbody2D>()->set_simulated(false);
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->name(), "zone");
}

TEST_F(QueriesTest, AHitNamesTheBodyAndItsTransform) {
    GameObject* car = Box("car", {3, 0});
    car->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    GameObject* door = Make("door", car);
    // The door's box is at world x = 2 with its face at 1.5, ahead of the car's own at 2.5. The
    // door has no body of its own, so the hit names the car's body and transform while the
    // collider stays the door's.
    door->transform()->set_local_position(Vec3(-1, 0, 0));
    door->AddComponent<engine::BoxCollider2D>();
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "door");
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody2D>());
    EXPECT_EQ(hit.transform, car->transform());
}

TEST_F(QueriesTest, AnOverlapCircleReturnsEveryColliderInReachOnce) {
    Block("inside", {0.5f, 0});
    // Its left face is at 2.4 - 0.5 = 1.9, inside the radius of 2, though its centre is not.
    Block("touching_edge", {2.4f, 0});
    Block("out_of_reach", {4, 0});
    // Well within the circle, so the mask is what has to keep it out.
    Block("other_layer", {0, 1}, "debris");
    // Several pieces each: a capsule, a concave polygon, a chain crossing the circle.
    GameObject* capsule = Make("capsule");
    capsule->transform()->set_position(Vec3(-1, 0, 0));
    capsule->AddComponent<engine::CapsuleCollider2D>()->set_size({0.5f, 3});
    GameObject* l_shape = Make("l_shape");
    l_shape->transform()->set_position(Vec3(0, -2.5f, 0));
    l_shape->AddComponent<engine::PolygonCollider2D>()->set_points(
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    std::vector<Vec2> zigzag;
    // Runs from x = 3 to -3 in steps of 0.3. In C++ i % 2 is -1 for negative odd i, so y is -1.3
    // at odd points on the right, -1.7 on the left and -1.5 at even ones. Many of its segments lie
    // in the circle, yet the chain may be listed just once.
    for (int i = 10; i >= -10; --i)
        zigzag.push_back({static_cast<float>(i) * 0.3f, (i % 2) * 0.2f - 1.5f});
    Make("terrain")->AddComponent<engine::EdgeCollider2D>()->set_points(zigzag);
    auto found = Physics2D::OverlapCircleAll(
        {0, 0}, 2, Physics2D::kAllLayers & ~LayerMask::GetMask({"debris"}));
    std::vector<std::string> names;
    for (Collider2D* c : found) names.push_back(c->name());
    std::vector<std::string> want = {"inside", "touching_edge", "capsule", "l_shape", "terrain"};
    EXPECT_EQ(names, want) << "every collider once, by id (creation order here)";
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                               [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); }));
}

TEST_F(QueriesTest, ACircleCastOfNoLengthIsAnOverlap) {
    Block("a", {0.5f, 0});
    Block("b", {5, 0});
    // A ray of no length finds nothing, but a circle has area and still covers things where it
    // stands. Box a reaches from x = 0 to 1 and overlaps it; b starts at 4.5.
    auto hits = Physics2D::CircleCastAll({0, 0}, 1, {0, 0}, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->name(), "a");
    EXPECT_EQ(hits[0].distance, 0);
}

TEST_F(QueriesTest, ACircleCastSweepsNearestFirst) {
    Block("far", {8, 0});
    // Its lower face is at y = 0.3, below the circle's top edge at 0.5, so the sweep clips the
    // corner. The one at y = 5 is far clear of it.
    Block("near", {4, 0.8f});
    Block("missed", {4, 5});
    auto hits = Physics2D::CircleCastAll({0, 0}, 0.5f, {1, 0}, 20);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "near");
    EXPECT_EQ(hits[1].collider->name(), "far");
    // The circle's edge meets the far box's face at x = 7.5 when its centre is at x = 7.
    EXPECT_NEAR(hits[1].distance, 7, 0.05f);
    EXPECT_NEAR(hits[1].normal.x, -1, 1e-3f);
    EXPECT_NEAR(hits[1].point.x, 7.5f, 0.05f);
}

TEST_F(QueriesTest, OverlapPointFindsTheColliderNearestTheCamera) {
    Block("back", {0, 0}, "Default", 5);
    // The smaller z is the nearer one. Point (0.1, 0) is inside both boxes, and it lies on the
    // edge as well.
    Block("front", {0.2f, 0}, "Default", -1);
    Make("edge")->AddComponent<engine::EdgeCollider2D>()->set_points({{-1, 0}, {1, 0}});
    Collider2D* c = Physics2D::OverlapPoint({0.1f, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "front");
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 2u) << "edges contain no point";
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
}

TEST_F(QueriesTest, QueriesSeeTheLastStep) {
    GameObject* box = Box("box", {0, 0});
    box->GetComponent<Rigidbody2D>()->set_gravity_scale(0);
    // Moves the transform alone; the queries go on using the body's old place until a step carries
    // the change over. Gravity is off so that the box is still at y = 0 afterwards.
    box->transform()->set_position(Vec3(10, 0, 0));
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr) << "not moved before the step";
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({10, 0}), nullptr);
}

TEST_F(QueriesTest, LayerMaskNamesLayers) {
    // Bits 9 and 10, or 512 + 1024 = 1536.
    EXPECT_EQ(LayerMask::GetMask({"stickman", "ground"}), (1 << 9) | (1 << 10));
    EXPECT_EQ(LayerMask::NameToLayer("Triggers"), 11);
    EXPECT_EQ(LayerMask::LayerToName(12), "vehicle");
    engine::Log::StartCapture();
    // An unknown name adds no bit, and the known ones still count. With nothing known the mask is
    // 0, which matches no layer.
    EXPECT_EQ(LayerMask::GetMask({"nope", "ground"}), 1 << 10);
    EXPECT_EQ(LayerMask::GetMask({"nope"}), 0);
    int reports = 0;
    for (const auto& line : engine::Log::Captured())
        reports += line.text.find("'nope'") != std::string::npos;
    // Two calls used the name, so the report has to be remembered from one call to the next.
    EXPECT_EQ(reports, 1) << "an unknown name is reported once";
}

}  // namespace
}  // namespace physics_test
