/*
 * Checks how a transform's local and world values follow from each other through the parent chain.
 * The tests build small hierarchies with Make, change a parent or a pose, and compare the results
 * with values worked out by hand. Floating-point results are compared with a tolerance, while
 * hierarchy links are compared exactly.
 */
#include "tests/support/engine_test.h"

namespace {

using engine::Vec3;

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnderARotatedScaledParent) {
    auto* parent = Make("parent")->transform();
    parent->set_position({3, -2, 0});
    parent->set_euler_angles({0, 0, 40});
    parent->set_local_scale(Vec3(2));
    auto* child = Make("child")->transform();
    child->set_position({1, 5, 0});
    child->set_euler_angles({0, 0, 75});
    child->set_local_scale(Vec3(1.5f));

    // With true the world pose is kept and the local values are recomputed: rotation 75 - 40 = 35
    // degrees, scale 1.5 / 2 = 0.75.
    child->SetParent(parent, true);

    ExpectNear(child->position(), {1, 5, 0});
    EXPECT_NEAR(child->euler_angles().z, 75, 1e-3);
    ExpectNear(child->lossy_scale(), Vec3(1.5f));
    EXPECT_NEAR(child->local_euler_angles().z, 35, 1e-3);
    ExpectNear(child->local_scale(), Vec3(0.75f));
}

TEST_F(TransformTest, SetParentWithoutKeepingTakesTheLocalValues) {
    auto* parent = Make("parent")->transform();
    parent->set_position({10, 0, 0});
    parent->set_euler_angles({0, 0, 90});
    auto* child = Make("child")->transform();
    child->set_local_position({1, 0, 0});
    child->SetParent(parent, false);
    ExpectNear(child->local_position(), {1, 0, 0});
    // The parent's 90 degree turn takes the local (1, 0) to (0, 1), and adding its position (10,
    // 0) gives (10, 1).
    ExpectNear(child->position(), {10, 1, 0});
    ExpectNear(child->right(), {0, 1, 0});
    ExpectNear(child->up(), {-1, 0, 0});
}

TEST_F(TransformTest, MovingAParentMovesChildrenAndRaisesTheirVersion) {
    auto* parent = Make("parent")->transform();
    auto* child = Make("child", parent->game_object())->transform();
    child->set_local_position({0, 1, 0});
    // The child itself is not touched after this point, so a higher version can only come from the
    // parent's move.
    const auto before = child->world_version();
    parent->set_position({5, 5, 0});
    EXPECT_GT(child->world_version(), before);
    ExpectNear(child->position(), {5, 6, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripThroughQuaternions) {
    // Near x = +-90 degrees (the lock of the z-x-y order) too.
    const Vec3 cases[] = {{0, 0, 30},     {0, 0, 330},      {10, 20, 30},    {0, 180, 45},
                          {350, 5, 270},  {89.3f, 10, 20},  {89.9f, 40, 15}, {90, 30, 0},
                          {-89.5f, 25, 60}, {270.4f, 0, 80}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const engine::Quat q = engine::QuatFromEuler(e);
        // The angles are not compared directly, because different triples can describe the same
        // turn, above all near the lock.
        const engine::Quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
        // Compared through the axes they turn: 1e-4 is about 0.006 degrees.
        for (const Vec3& axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
            ExpectNear(back * axis, q * axis);
        }
    }
}

TEST_F(TransformTest, HierarchyQueries) {
    auto* a = Make("a")->transform();
    auto* b = Make("b", a->game_object())->transform();
    auto* c = Make("c", a->game_object())->transform();
    EXPECT_EQ(a->child_count(), 2);
    EXPECT_EQ(a->GetChild(1), c);
    // An index past the end gives null and is not an error.
    EXPECT_EQ(a->GetChild(2), nullptr);
    EXPECT_EQ(c->GetSiblingIndex(), 1);
    c->SetSiblingIndex(0);
    EXPECT_EQ(a->GetChild(0), c);
    EXPECT_TRUE(b->IsChildOf(a));
    // Builds the chain a, c, b that the cycle check below needs: a would become a child of its own
    // grandchild.
    b->SetParent(c);
    EXPECT_EQ(a->Find("c/b"), b);
    // A cycle is refused.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
