/*
 * Feeds malformed colliders, bodies and joints to the engine and checks that each is reported with
 * its object and field while the simulation goes on. Templates are written as JSON into a
 * temporary assets folder, loaded as prefabs and instantiated, with problems gathered in an error
 * list. Shapes made in code have no such list, so there the captured log is searched instead. The
 * last test uses the same folder to give a collider its material from a file.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/prefab.h"
#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

// One component and the outcome of loading it; the name also becomes the suffix of the test's
// name.
struct BadShape {
    const char* name;
    const char* component;  // the component's JSON, on object "rig/part"
    const char* want;       // part of the error message; null: loads without error
};

// Point numbers in the messages count from 0: in the welded case points 1 and 2 are (1, 0) and
// (1.002, 0), 0.002 apart and so under the 0.005 limit. A value of 1e39 does not fit a float,
// whose largest is about 3.4e38, while 3e38 does fit and is caught by the world's bounds. The
// nine-point outlines have more corners than the eight a Box2D polygon holds. The hinge is refused
// although its parent object has a body: it needs one on its own object.
const BadShape kBadShapes[] = {
    {"polygon_of_two_points", R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})",
     "PolygonCollider2D.points: needs at least 3 points, has 2"},
    {"polygon_without_points", R"({"type": "PolygonCollider2D"})",
     "needs at least 3 points, has 0"},
    {"collinear_polygon",
     R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 1], [2, 2], [3, 3]]})",
     "PolygonCollider2D.points: the points are collinear"},
    {"welded_polygon_points",
     R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [1.002, 0], [1, 1]]})",
     "points 1 and 2 are closer than 0.005"},
    {"nine_points_crossing",
     R"({"type": "PolygonCollider2D", "points": [[0,0],[4,0],[4,1],[1,1],[1,2],[4,2],[4,3],[0,3],[2,-1]]})",
     "PolygonCollider2D.points: the outline crosses itself"},
    // Nine points that make a sound outline are split, not refused.
    {"nine_points_split",
     R"({"type": "PolygonCollider2D", "points": [[0,0],[2,-1],[4,0],[5,2],[4,4],[2,5],[0,4],[-1,2],[-0.5,1]]})",
     nullptr},
    {"chain_with_a_repeated_point",
     R"({"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 0], [2, 0]]})",
     "EdgeCollider2D.points: points 1 and 2 are closer than 0.005"},
    {"chain_of_one_point", R"({"type": "EdgeCollider2D", "points": [[0, 0]]})",
     "needs at least 2 points, has 1"},
    {"box_of_no_size", R"({"type": "BoxCollider2D", "size": [0, 1]})",
     "BoxCollider2D.size: must be above 0 on both axes"},
    {"negative_radius", R"({"type": "CircleCollider2D", "radius": -1})",
     "CircleCollider2D.radius: must be above 0"},
    {"flat_capsule", R"({"type": "CapsuleCollider2D", "size": [1, 0]})",
     "CapsuleCollider2D.size: must be above 0"},
    {"hinge_without_body", R"({"type": "HingeJoint2D"})", "HingeJoint2D: needs a Rigidbody2D"},
    // Numbers Box2D would abort on are refused before they reach it.
    {"negative_angular_drag", R"({"type": "Rigidbody2D", "angular_drag": -1})",
     "Rigidbody2D.angular_drag: must be from 0 to 10000"},
    {"negative_linear_drag", R"({"type": "Rigidbody2D", "linear_drag": -1})",
     "Rigidbody2D.linear_drag: must be from 0 to 10000"},
    {"drag_past_a_float", R"({"type": "Rigidbody2D", "linear_drag": 1e39})",
     "Rigidbody2D.linear_drag: 1e+39 is past the range of a number"},
    {"mass_past_the_cap", R"({"type": "Rigidbody2D", "mass": 1e12})",
     "Rigidbody2D.mass: must be from 0 to 1e9"},
    {"edge_point_far_away", R"({"type": "EdgeCollider2D", "points": [[0, 0], [3e38, 0]]})",
     "EdgeCollider2D.points: a point is past the world's bounds"},
    {"polygon_point_far_away",
     R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 200000]]})",
     "PolygonCollider2D.points: a point is past the world's bounds"},
    {"huge_radius", R"({"type": "CircleCollider2D", "radius": 50000})",
     "CircleCollider2D.radius: gives a radius or centre past the world's bounds"},
    {"negative_density", R"({"type": "BoxCollider2D", "size": [0.1, 0.1], "density": -1})",
     "BoxCollider2D.density: must be from 0 to 1e6"},
};

// A physics test with its own assets folder for templates.
class TemplateFolderTest : public PhysicsTest {
public:
    // The base fixture comes first, then the assets root is pointed at a fresh folder, which must
    // happen before a test loads anything.
    void SetUp() override {
        PhysicsTest::SetUp();
        // The process id and test name keep tests that run at the same time out of each other's
        // files. For a parameterised test the name contains a slash, so the root is a nested
        // folder and create_directories must make its parents too.
        root_ = std::filesystem::temp_directory_path() /
                ("rideduzu_physics_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can be used again, so files left by an earlier run are removed first.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "templates");
        engine::Assets::SetRoot(root_);
    }
    void TearDown() override {
        // The physics side is taken down before the files behind its assets are deleted.
        PhysicsTest::TearDown();
        std::filesystem::remove_all(root_);
    }
    // Writes a file relative to the assets root. The folder must exist already, as ofstream
    // creates none; the stream is a temporary that closes at the end of the statement, so the text
    // is on disk before a load follows.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path) << text;
    }
    std::filesystem::path root_;
};

class ShapeValidationTest : public TemplateFolderTest,
                            public ::testing::WithParamInterface<BadShape> {};

TEST_P(ShapeValidationTest, ReportsTheObjectAndFieldAndRunsOn) {
    const BadShape& c = GetParam();
    // The case's component is spliced into "piece", a child of the valid body "part". One faulty
    // component thus sits inside a rig whose floor and falling box are sound.
    Write("templates/rig.json", std::string(R"({"name": "rig", "children": [
        {"name": "floor", "components": [{"type": "EdgeCollider2D", "points": [[20, -3], [-20, -3]]}]},
        {"name": "part", "transform": {"position": [0, 2]},
         "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}],
         "children": [{"name": "piece", "components": [)") +
                                    c.component + "]}]}]}");
    auto prefab = engine::Assets::Load<engine::Prefab>("templates/rig.json");
    ASSERT_TRUE(prefab);
    engine::AssetErrors errors;
    engine::Log::StartCapture();
    GameObject* rig = prefab->Instantiate(nullptr, &errors);
    ASSERT_NE(rig, nullptr);
    if (!c.want) {
        // The message is evaluated when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.messages().front();
    } else {
        // Exactly one error: a fault must be neither lost nor reported twice. ASSERT stops the
        // test here, because front() needs an entry.
        ASSERT_EQ(errors.messages().size(), 1u);
        const std::string& message = errors.messages().front();
        // The message must lead an author to the fault: template file, path of the object within
        // the rig, then field and reason.
        EXPECT_NE(message.find("templates/rig.json"), std::string::npos) << message;
        EXPECT_NE(message.find("part/piece"), std::string::npos) << message;
        EXPECT_NE(message.find(c.want), std::string::npos) << message;
    }
    // The process runs on: the rest of the rig falls onto its floor.
    Steps(60);
    GameObject* part = rig->transform()->Find("part")->game_object();
    EXPECT_LT(part->transform()->position().y, 0.0f);
    // The part starts at y = 2 and has 60 steps, or 1.2 s, to fall. Below 0 shows that it moved,
    // and above -3 that the floor's edge stopped it.
    EXPECT_GT(part->transform()->position().y, -3.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeValidationTest, ::testing::ValuesIn(kBadShapes),
                         [](const auto& info) { return std::string(info.param.name); });

class RuntimeShapeTest : public PhysicsTest {};

TEST_F(RuntimeShapeTest, ABadShapeMadeInCodeIsLoggedOnceWithThePath) {
    GameObject* rig = Make("rig");
    GameObject* piece = Make("piece", rig);
    // Capture starts before the collider is added, so a report about the still empty polygon would
    // be counted as well.
    engine::Log::StartCapture();
    auto* polygon = piece->AddComponent<engine::PolygonCollider2D>();
    EXPECT_EQ(polygon->shape_count(), 0) << "no points yet: no shape, nothing to report";
    polygon->set_points({{0, 0}, {1, 1}});
    // Several steps give a shape that is rebuilt or checked per step the chance to repeat its
    // error, which would raise the count above one.
    Steps(5);
    int reports = 0;
    for (const auto& line : engine::Log::Captured()) {
        // Each comparison yields 0 or 1, so the sum is the number of matching error lines.
        reports +=
            line.level == engine::LogLevel::Error &&
            line.text.find("/rig/piece: PolygonCollider2D.points: needs at least 3 points") !=
                std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(polygon->shape_count(), 0);
    polygon->set_points({{0, 0}, {1, 0}, {0, 1}});
    // Valid points give the same component a shape at once, without a step, so a refusal is not
    // final.
    EXPECT_EQ(polygon->shape_count(), 1);
}

TEST_F(RuntimeShapeTest, AScaleThatFlattensAShapeIsRefused) {
    GameObject* flat = Make("flat");
    // A scale of 0 in y leaves the box without height, although its own size is valid. The fault
    // can be seen only once the scale is applied.
    flat->transform()->set_local_scale(Vec3(1, 0, 1));
    engine::Log::StartCapture();
    auto* box = flat->AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(box->shape_count(), 0);
    bool logged = false;
    for (const auto& line : engine::Log::Captured()) {
        logged = logged || line.text.find("/flat: BoxCollider2D") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    flat->transform()->set_local_scale(Vec3(1, 1, 1));
    // Unlike new points, a changed scale is given a step here before the shape is expected back.
    Steps(1);
    EXPECT_EQ(box->shape_count(), 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

class MaterialTemplateTest : public TemplateFolderTest {};

TEST_F(MaterialTemplateTest, AColliderTakesItsMaterialFromAFile) {
    // The fixture creates the templates folder alone, and Write makes no folders.
    std::filesystem::create_directories(root_ / "data");
    Write("data/ice.json", R"({"friction": 0.02, "bounciness": 0.5})");
    // The template names its material by a path relative to the assets root, so the file written
    // above has to be there when the collider is built.
    Write("templates/puck.json", R"({"name": "puck", "components": [
        {"type": "Rigidbody2D", "mass": 2},
        {"type": "CircleCollider2D", "radius": 0.25, "shared_material": "data/ice.json"}]})");
    auto prefab = engine::Assets::Load<engine::Prefab>("templates/puck.json");
    ASSERT_TRUE(prefab);
    engine::AssetErrors errors;
    GameObject* puck = prefab->Instantiate(nullptr, &errors);
    EXPECT_TRUE(errors.empty());
    auto* circle = puck->GetComponent<engine::CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->friction(), 0.02f);
    EXPECT_FLOAT_EQ(circle->bounciness(), 0.5f);
    EXPECT_FLOAT_EQ(puck->GetComponent<engine::Rigidbody2D>()->mass(), 2);
    // Without a material: the world's default.
    auto* plain = Make("plain")->AddComponent<engine::BoxCollider2D>();
    // Compared with the world's settings and not with a fixed number, so the test holds when the
    // default friction is changed.
    EXPECT_FLOAT_EQ(plain->friction(), physics_->settings().default_material.friction);
}

}  // namespace
}  // namespace physics_test
