/*
 * Feeds the physics code numbers that are negative, too large or not finite, and checks that they
 * are refused with an error while the simulation stays usable. Settings go through the JSON
 * reader, bodies, joints and gravity through their setters, and positions through an object and a
 * prefab placed too far out. The runtime tests start the log capture just before the bad values
 * take effect, count the error lines, then step on or repair the scene to see that it still works.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_text.h"
#include "engine/core/prefab.h"
#include "engine/physics/physics_limits.h"
#include "tests/engine/physics/physics_test_support.h"

namespace physics_test {
namespace {

using engine::PhysicsSettings;

// Each match adds 1 through the bool, and lines of other levels leave the count alone. A test
// calls StartCapture first to set where the count begins.
int ErrorLines() {
    int n = 0;
    for (const auto& line : engine::Log::Captured()) n += line.level == engine::LogLevel::Error;
    return n;
}

// One bad setting and what should come of it. `field` is searched for as a part of the message, so
// it may hold the reason as well as the field's name. `count` stays null for gravity and friction,
// which are not int members; the fallback check is then skipped.
struct SettingsCase {
    const char* name;
    const char* json;
    const char* field;  // named by the one error
    int PhysicsSettings::*count = nullptr;
    int want_count = 0;  // what the count falls back to
};

// The rows reach different checks. 1000000000 fits an int and is stopped by the cap of 100, while
// 9999999999 does not fit a 32-bit int and gets another message. In the same way 1e39 is past the
// largest float, about 3.4e38, while 3e7 is a fine float that is past the cap on gravity.
const SettingsCase kSettingsCases[] = {
    {"velocity_iterations_hang", R"({"velocity_iterations": 1000000000})", "velocity_iterations: must be from 1 to 100",
     &PhysicsSettings::velocity_iterations, 8},
    {"position_iterations_negative", R"({"position_iterations": -5})", "position_iterations: must be from 1 to 100",
     &PhysicsSettings::position_iterations, 3},
    {"sub_steps_hang", R"({"max_sub_steps": 100000})", "max_sub_steps: must be from 1 to 64",
     &PhysicsSettings::max_sub_steps, 1},
    {"iterations_past_int", R"({"velocity_iterations": 9999999999})", "velocity_iterations: 9999999999 is past the range",
     &PhysicsSettings::velocity_iterations, 8},
    {"gravity_past_a_float", R"({"gravity": [0, 1e39]})", "gravity: expected [x, y] of finite numbers"},
    {"gravity_past_the_cap", R"({"gravity": [0, 3e7]})", "gravity: must be finite"},
    {"negative_friction", R"({"default_material": {"friction": -1}})", "friction: must be from 0 to 1e6"},
};

class PhysicsSettingsLimitTest : public PhysicsTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(PhysicsSettingsLimitTest, AValuePastItsCapIsAnErrorAndFallsBack) {
    const SettingsCase& c = GetParam();
    const engine::JsonParse parsed = engine::ParseJsonText(c.json);
    // Stops here if the text itself is malformed, so that the error looked for below is about the
    // value and not the syntax.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    engine::AssetErrors errors;
    const PhysicsSettings s = PhysicsSettings::Read(parsed.value, errors);
    // The part after << is evaluated only when the assertion fails, that is with no messages or
    // with two or more, so index 1 is not read from a list of one.
    ASSERT_EQ(errors.messages().size(), 1u) << (errors.empty() ? "" : errors.messages()[1]);
    // The JSON comes from a string here, yet the message must still name the settings file.
    EXPECT_NE(errors.messages()[0].find("data/physics.json"), std::string::npos) << errors.messages()[0];
    EXPECT_NE(errors.messages()[0].find(c.field), std::string::npos) << errors.messages()[0];
    if (c.count) {
        EXPECT_EQ(s.*c.count, c.want_count);
    }
    // These cover the rows without a count: 1e39 kept as a float would be infinite, and a kept
    // friction of -1 would be below 0.
    EXPECT_TRUE(std::isfinite(s.gravity.y));
    EXPECT_GE(s.default_material.friction, 0.0f);
}

// The row's name becomes part of the test's name, so it must be unique in the table and use just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Caps, PhysicsSettingsLimitTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RuntimeLimitTest : public PhysicsTest {};

// Game code (or a bad sum) hands a body numbers Box2D would abort on: each is dropped, the
// body keeps its last good state, and the log gets one line for the body, not one per call.
TEST_F(RuntimeLimitTest, NumbersBox2DRefusesAreDroppedWithOneErrorLine) {
    Ground();
    GameObject* box = Box("box", Vec2(0, 2));
    auto* body = box->GetComponent<engine::Rigidbody2D>();
    // This step gives the box a good simulated state to fall back on before the bad calls start.
    Steps(1);
    engine::Log::StartCapture();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Eleven bad calls follow. Not all are infinite or NaN: a drag of -1, a position of 3e38 and a
    // gravity scale of 1e30 are finite floats, so a plain isfinite test would let them through.
    body->set_linear_drag(-1);
    body->set_angular_drag(inf);
    body->set_velocity(Vec2(nan, 0));
    body->set_angular_velocity(inf);
    body->AddForce(Vec2(inf, 0));
    body->AddForceAtPosition(Vec2(1, 0), Vec2(nan, 0));
    body->AddTorque(nan);
    body->set_position(Vec2(3e38f, 0));
    body->MovePosition(Vec2(0, inf));
    body->set_mass(nan);
    body->set_gravity_scale(1e30f);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_NE(engine::Log::Captured().front().text.find("/box: Rigidbody2D: refused"), std::string::npos)
        << engine::Log::Captured().front().text;
    // 0 and 1 are what the box had before, as Box sets neither value.
    EXPECT_FLOAT_EQ(body->linear_drag(), 0);
    EXPECT_FLOAT_EQ(body->gravity_scale(), 1);
    // 60 steps are 1.2 s, time enough to fall 1.5 units from y = 2 and settle. The box is 1 unit
    // high, so at rest on y = 0 its centre is at 0.5.
    Steps(60);
    const Vec3 p = box->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.y, 0.5f, 0.1f) << "it still falls and rests on the ground";
}

TEST_F(RuntimeLimitTest, JointValuesAndGravityThatAreNotFiniteAreRefused) {
    Ground();
    GameObject* base = Box("base", Vec2(0, 2));
    GameObject* arm = Box("arm", Vec2(1, 2));
    auto* hinge = arm->AddComponent<engine::HingeJoint2D>();
    hinge->set_connected_body(base->GetComponent<engine::Rigidbody2D>());
    auto* wheel = base->AddComponent<engine::WheelJoint2D>();
    wheel->set_connected_body(arm->GetComponent<engine::Rigidbody2D>());
    Steps(1);
    engine::Log::StartCapture();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    hinge->set_use_limits(true);
    hinge->set_limits({.min = nan, .max = 10});
    hinge->set_motor({.motor_speed = std::numeric_limits<float>::infinity(), .max_motor_torque = 10});
    wheel->set_suspension({.damping_ratio = nan, .frequency = 2, .angle = 90});
    physics_->set_gravity(Vec2(0, nan));
    // One line for each refused value: limits, motor, suspension and gravity. Two of them come
    // from the same hinge, so a joint is not held to a single line the way a body is in the test
    // above.
    EXPECT_EQ(ErrorLines(), 4);
    EXPECT_NE(engine::Log::Captured()[0].text.find("/arm: HingeJoint2D: refused limits"), std::string::npos)
        << engine::Log::Captured()[0].text;
    Steps(30);
    EXPECT_TRUE(std::isfinite(arm->transform()->position().y));
    // The arm began at y = 2. Had the NaN gravity been taken, its position would no longer be
    // finite; had gravity been lost, it would not have dropped.
    EXPECT_LT(arm->transform()->position().y, 2.0f) << "gravity still pulls";
}

TEST_F(RuntimeLimitTest, AnObjectPastTheWorldsBoundsGetsNoBody) {
    GameObject* far = Make("far");
    far->transform()->set_position(Vec3(3e38f, 0, 0));
    // The position is already too far out when the body component is added, so capture has to be
    // running by then. Three steps and one error show that the report is not repeated each step.
    engine::Log::StartCapture();
    auto* body = far->AddComponent<engine::Rigidbody2D>();
    far->AddComponent<engine::BoxCollider2D>();
    Steps(3);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_FALSE(body->IsAwake()) << "no Box2D body was made";
    // Brought back inside, it gets its body.
    far->transform()->set_position(Vec3(0, 0, 0));
    // Switching the object off and on makes it enter the physics again from its new position. The
    // test does not show that moving it alone would be enough.
    far->SetActive(false);
    far->SetActive(true);
    Steps(1);
    EXPECT_TRUE(body->IsAwake());
}

class FarTemplateTest : public PhysicsTest {};

TEST_F(FarTemplateTest, ABodyPlacedPastTheBoundsIsAnErrorOnItsTransform) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("rideduzu_far_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before Load opens it.
    std::ofstream(root / "templates/far.json") << R"({"name": "far", "children": [
        {"name": "body", "transform": {"position": [200000, 0]},
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 1}]}]})";
    engine::Assets::SetRoot(root);
    auto prefab = engine::Assets::Load<engine::Prefab>("templates/far.json");
    ASSERT_TRUE(prefab);
    engine::AssetErrors errors;
    engine::Log::StartCapture();
    prefab->Instantiate(nullptr, &errors);
    Steps(5);
    // Removed before the checks, so a failing assertion below does not leave the folder behind.
    std::filesystem::remove_all(root);
    ASSERT_FALSE(errors.empty());
    // The message has to lead to the mistake: the template's path, the object's path inside it,
    // then the component and what is wrong.
    const std::string& message = errors.messages()[0];
    EXPECT_NE(message.find("templates/far.json"), std::string::npos) << message;
    EXPECT_NE(message.find("far/body"), std::string::npos) << message;
    EXPECT_NE(message.find("Rigidbody2D.Transform: the position is past"), std::string::npos) << message;
}

}  // namespace
}  // namespace physics_test
