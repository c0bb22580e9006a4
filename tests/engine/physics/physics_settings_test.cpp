/*
 * Checks how physics settings are read, how they become a layer collision matrix, and how gravity
 * and layer collisions change while a world runs. Matrix tests fill in a PhysicsSettings by hand
 * or load the game's own file, then call BuildMatrix, which looks layers up by name, so the names
 * must be set first. File tests write a data/physics.json under a temporary root, point Assets at
 * it and call Load. Errors gather in an AssetErrors list whose messages and order are checked,
 * while the settings themselves fall back to usable values.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::PhysicsSettings;

class PhysicsSettingsTest : public PhysicsTest {};

// The numbers are the layers named in the fixture's SetUp: 9 stickman, 10 ground, 11 Triggers, 12
// vehicle and 13 debris. An `only` entry cuts its layer off from whatever it does not list, itself
// included, so 11 meets 9 and 12 but not 0, 10 or 11. A `never` entry switches off one pair and
// leaves the rest.
TEST_F(PhysicsSettingsTest, TheMatrixIsBuiltFromLayerNames) {
    PhysicsSettings s;
    s.only = {{.layer = "Triggers", .with = {"stickman", "vehicle"}}};
    s.never = {{"debris", "stickman"}};
    engine::AssetErrors errors;
    const auto matrix = s.BuildMatrix(errors);
    EXPECT_TRUE(errors.empty());
    // Entry a of the matrix is a bit mask of the layers that a meets. For a = 11 and b = 9 it
    // takes matrix[11], shifts bit 9 down to the lowest place and tests it.
    auto collide = [&matrix](int a, int b) {
        return ((matrix[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
    };
    EXPECT_TRUE(collide(11, 9));
    EXPECT_TRUE(collide(12, 11));
    EXPECT_FALSE(collide(11, 0));
    EXPECT_FALSE(collide(10, 11));
    EXPECT_FALSE(collide(11, 11));
    // The pair is listed once, as debris and stickman, and has to be off from both sides.
    EXPECT_FALSE(collide(13, 9));
    EXPECT_FALSE(collide(9, 13));
    EXPECT_TRUE(collide(13, 10));
    EXPECT_TRUE(collide(0, 0));
}

TEST_F(PhysicsSettingsTest, UnknownLayerNamesAreErrors) {
    PhysicsSettings s;
    // Two separate mistakes: entry 1 of pair 0 is an unknown name, hence never[0][1] in the
    // message, and pair 1 has a single name. Both must be reported, so the first may not end the
    // reading.
    s.never = {{"debris", "nobody"}, {"debris"}};
    engine::AssetErrors errors;
    s.BuildMatrix(errors);
    ASSERT_EQ(errors.messages().size(), 2u);
    EXPECT_NE(errors.messages()[0].find("never[0][1]: no layer is named 'nobody'"),
              std::string::npos)
        << errors.messages()[0];
    EXPECT_NE(errors.messages()[1].find("expected a pair"), std::string::npos);
}

// Naming has to come before BuildMatrix, because a name that no layer has is an error. The fixture
// has already named 9 to 13; the ones added here complete the set, including some that no pair
// below looks at.
TEST_F(PhysicsSettingsTest, TheGamesSettingsLoadCleanly) {
    // The game names its layers from data/layers.json; the names used here match it.
    engine::Layers::SetName(5, "UI");
    engine::Layers::SetName(8, "MapObject");
    engine::Layers::SetName(15, "Enemy");
    engine::Layers::SetName(14, "camera_zone");
    engine::Layers::SetName(16, "arrow");
    // The fixture reads the repository's assets folder (tests run from the source folder).
    engine::AssetErrors errors;
    const PhysicsSettings s = PhysicsSettings::Load(errors);
    // ADD_FAILURE does not end the test, so each message is shown and the checks below still run.
    for (const auto& m : errors.messages()) ADD_FAILURE() << m;
    const auto matrix = s.BuildMatrix(errors);
    for (const auto& m : errors.messages()) ADD_FAILURE() << m;
    EXPECT_EQ(s.velocity_iterations, 8);
    EXPECT_LT(s.gravity.y, 0);
    auto collide = [&matrix](int a, int b) {
        return ((matrix[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
    };
    EXPECT_TRUE(collide(9, 10)) << "the figure lands on the ground";
    EXPECT_TRUE(collide(12, 10));
    EXPECT_TRUE(collide(9, 11)) << "trigger zones hear the figure";
    EXPECT_FALSE(collide(10, 11));
    EXPECT_FALSE(collide(13, 9)) << "debris flies through the rider";
    EXPECT_FALSE(collide(5, 10)) << "screens never meet the level";
    EXPECT_TRUE(collide(14, 9)) << "camera zones hear the figure";
    EXPECT_FALSE(collide(14, 12)) << "vehicles drive through camera zones";
}

TEST_F(PhysicsSettingsTest, UnknownKeysAreReportedAndCommentsAreNot) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("rideduzu_settings_" + std::to_string(::getpid()));
    // The folder must exist first, as an ofstream does not create one.
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data/physics.json")
        << R"({"_why": "comments start with an underscore", "gravity": [0, -20], "gravty": 1,
              "velocity_iterations": 0})";
    engine::Assets::SetRoot(root);
    engine::AssetErrors errors;
    const PhysicsSettings s = PhysicsSettings::Load(errors);
    // The settings and errors are already in memory, so the folder can go before an assertion has
    // a chance to return early.
    std::filesystem::remove_all(root);
    EXPECT_EQ(s.gravity, Vec2(0, -20));
    EXPECT_EQ(s.velocity_iterations, 8) << "an unusable count falls back";
    // Two and not three: `_why` is passed over, `gravty` is an unknown field, and 0 is an unusable
    // iteration count. The checks below also fix their order.
    ASSERT_EQ(errors.messages().size(), 2u);
    EXPECT_NE(errors.messages()[0].find("data/physics.json"), std::string::npos);
    EXPECT_NE(errors.messages()[0].find("gravty: unknown field"), std::string::npos)
        << errors.messages()[0];
    EXPECT_NE(errors.messages()[1].find("velocity_iterations"), std::string::npos);
}

// `want_min` is the value after checking, so it differs from the one in the JSON when `error` is
// true.
struct SubStepCase {
    const char* json;
    int want_min;
    bool error;
};
class SubStepSettingsTest : public PhysicsSettingsTest,
                            public testing::WithParamInterface<SubStepCase> {};

TEST_P(SubStepSettingsTest, TheLeastSubStepsAreCheckedAgainstTheMost) {
    const SubStepCase& c = GetParam();
    // The rows run one after another in a process and share this folder name; each run removes it
    // at the end, so no row sees another's file.
    const auto root = std::filesystem::temp_directory_path() /
                      ("rideduzu_substeps_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "data/physics.json") << c.json;
    engine::Assets::SetRoot(root);
    engine::AssetErrors errors;
    const PhysicsSettings s = PhysicsSettings::Load(errors);
    std::filesystem::remove_all(root);
    EXPECT_EQ(s.min_sub_steps, c.want_min);
    EXPECT_EQ(!errors.empty(), c.error);
    if (c.error) {
        EXPECT_NE(errors.messages()[0].find("min_sub_steps"), std::string::npos)
            << errors.messages()[0];
    }
}

// Equal values, 8 and 8, are still allowed; 9 over a most of 8 is not, and neither is 0. Both
// refused rows fall back to 1, the same value an empty file gives.
INSTANTIATE_TEST_SUITE_P(
    Table, SubStepSettingsTest,
    testing::Values(SubStepCase{R"({})", 1, false},
                    SubStepCase{R"({"min_sub_steps": 4, "max_sub_steps": 8})", 4, false},
                    SubStepCase{R"({"min_sub_steps": 8, "max_sub_steps": 8})", 8, false},
                    SubStepCase{R"({"min_sub_steps": 9, "max_sub_steps": 8})", 1, true},
                    SubStepCase{R"({"min_sub_steps": 0})", 1, true}));

// Makes a PhysicsWorld directly, with no engine or fixture. The world is empty, so nothing in it
// calls for extra sub-steps and the count equals the minimum set on the settings.
TEST(PhysicsSubStepsTest, EveryStepTakesAtLeastTheLeastSubSteps) {
    for (int least : {1, 4}) {
        PhysicsSettings s;
        s.min_sub_steps = least;
        engine::PhysicsWorld world(s);
        world.FixedStep(0.02f);
        EXPECT_EQ(world.last_sub_steps(), least) << "a world at rest";
    }
}

TEST_F(PhysicsSettingsTest, GravityCanBeChanged) {
    GameObject* box = Box("box", {0, 0});
    engine::Physics2D::set_gravity({0, 10});
    EXPECT_EQ(engine::Physics2D::gravity(), Vec2(0, 10));
    // 10 steps are 0.2 s; at 10 upwards that is about 0.2 units, so 0.1 is passed with room to
    // spare. Under the usual downward pull y would be negative.
    Steps(10);
    EXPECT_GT(box->transform()->position().y, 0.1f);
}

TEST_F(PhysicsSettingsTest, LayerCollisionsCanBeChangedWhileRunning) {
    Ground();
    // A centre at 0.5 puts the box's lower face right on the ground, so contact begins within the
    // few steps below. Ground leaves its object on layer 0 in spite of its name, which is why the
    // pair ignored later is 13 and 0.
    GameObject* box = Box("box", {0, 0.5f});
    box->set_layer(13);
    auto* log = box->AddComponent<ContactLog>();
    Steps(3);
    ASSERT_EQ(log->enter, 1);
    engine::Physics2D::IgnoreLayerCollision(13, 0);
    // Set as (13, 0) and asked as (0, 13): the order of the two layers must not matter.
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(0, 13));
    Steps(1);
    // The box has not moved away, so this exit comes from the layers being switched off under a
    // live contact.
    EXPECT_EQ(log->exit, 1);
}

}  // namespace
}  // namespace physics_test
