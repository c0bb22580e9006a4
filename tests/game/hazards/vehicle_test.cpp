/*
 * Drives a Vehicle through its life: gas pushes, contact, the delayed crash decision, and the
 * break-up into pieces. A contact with a harmful object sets impact_completed at once, and about
 * 0.1 s of real time later the decision sets impacted and, from the speed left, stop_immedate.
 * Most crash tests go through real contacts, while the break-up tests call Impact or
 * ImpactByStopImmediate directly. Pushes step in game time, whereas the decision, the rotation
 * freeze and the scatter run in real time, so several tests change the time scale to tell the two
 * clocks apart.
 */
#include "engine/core/layers.h"
#include "game/data/layer_define.h"
#include "game/hazards/vehicle.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/wheel_joint_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/hazards/vehicle_part.h"
#include "tests/game/hazards/vehicle_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Vehicle;
using game::VehiclePart;
using hazards_test::VehicleTest;

// Counts captured lines that begin with the given text: rfind with position 0 can match only at
// the start. Capture must have been started before the lines of interest are written.
int CountLogLines(const std::string& starting_with) {
    const auto& lines = engine::Log::Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.text.rfind(starting_with, 0) == 0;
    }));
}

// ------------------------------------------------------------------ contact detection

struct ContactCase {
    const char* tag;
    bool trigger;
    // Expected for both impact_completed, set at the contact, and impacted, set by the later
    // decision.
    bool crashes;
};

const ContactCase kContactCases[] = {
    {.tag = "ground", .trigger = false, .crashes = false},
    {.tag = "bone", .trigger = false, .crashes = false},
    {.tag = "vehicle", .trigger = false, .crashes = false},
    {.tag = "wind", .trigger = true, .crashes = false},
    {.tag = "ground", .trigger = true, .crashes = false},
    {.tag = "Untagged", .trigger = false, .crashes = true},
    {.tag = "damage", .trigger = false, .crashes = true},
    {.tag = "Player", .trigger = true, .crashes = true},
    {.tag = "zoomout", .trigger = true, .crashes = true},  // any other tag: levels keep these
                                                           // zones on a layer vehicles never meet
};

TEST_F(VehicleTest, OnlyObjectsOutsideTheHarmlessTagsMarkACrash) {
    for (const ContactCase& c : kContactCases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : " solid"));
        Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
        engine::GameObject* obstacle = Obstacle("obstacle", Vec2(3, 0), c.tag, c.trigger);
        v->myrig()->set_velocity(Vec2(30, 0));
        // At 30 units per second, 20 frames cover up to 10 units, so the obstacle at x = 3 is met
        // within about 6 frames. That leaves time for the decision, some 6 frames after the
        // contact.
        Frames(20);
        EXPECT_EQ(v->impact_completed, c.crashes);
        EXPECT_EQ(v->impacted, c.crashes);
        if (c.crashes) {
            // The crash point is the obstacle's own position, not the place where the colliders
            // touch.
            EXPECT_EQ(v->impact_pos, Vec3(3, 0, 0));
        }
        // The next row builds its vehicle and obstacle at the same places, so both must be gone
        // first.
        Clear({v->game_object(), obstacle});
    }
}

TEST_F(VehicleTest, ACameraZoneOnItsLayerIsNeverMet) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    engine::GameObject* zone = Obstacle("zoomout_zone", Vec2(3, 0), "zoomout", true);
    // Same tag and trigger as the "zoomout" row that does crash; only the layer differs. It is set
    // before any frame runs, so no contact can come first.
    zone->set_layer(engine::Layers::NameToLayer(game::kLayerCameraZone));
    v->myrig()->set_velocity(Vec2(30, 0));
    Frames(20);
    EXPECT_GT(v->transform()->position().x, 4);  // it has driven through the zone
    EXPECT_FALSE(v->impact_completed);
}

TEST_F(VehicleTest, SeveralObstaclesInOneFrameMarkOneCrash) {
    engine::Log::StartCapture();
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    // Two walls touched in the same step, one above the other, and a trigger zone there too.
    Obstacle("wall_a", Vec2(3, 0.4f), "Untagged", false);
    Obstacle("wall_b", Vec2(3, -0.4f), "Untagged", false);
    Obstacle("zone", Vec2(3, 0), "Untagged", true);
    v->myrig()->set_velocity(Vec2(30, 0));
    Frames(30);
    EXPECT_TRUE(v->impacted);
    // Each decision writes one such line. Three harmful objects at the same x must therefore lead
    // to a single decision, not one each.
    EXPECT_EQ(CountLogLines("stop immediate: "), 1);
}

TEST_F(VehicleTest, CrashIsDecidedATenthOfARealSecondAfterTheContact) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    // A trigger starts the decision without pushing back, so the vehicle's motion is not
    // disturbed.
    Obstacle("zone", Vec2(1.6f, 0), "Untagged", true);
    engine::Time::set_time_scale(0.25f);
    v->myrig()->set_velocity(Vec2(40, 0));
    FramesUntil([&] { return v->impact_completed; }, 60);
    ASSERT_TRUE(v->impact_completed);
    EXPECT_FALSE(v->impacted);
    Frames(5);  // 0.083 s of real time, 0.021 s of game time
    EXPECT_FALSE(v->impacted);
    // Seven frames after the contact is 0.117 s of real time. Counted in game time at this scale,
    // 0.1 s would take 24 frames and impacted would still be false.
    Frames(2);
    EXPECT_TRUE(v->impacted) << "slow motion must not stretch the decision";
}

struct StopCase {
    float speed;
    // True only for speeds strictly below 10 when the decision is made.
    bool stop_immediate;
};

const StopCase kStopCases[] = {
    {.speed = 30, .stop_immediate = false},
    {.speed = 10, .stop_immediate = false},  // exactly 10 is still moving
    {.speed = 9.99f, .stop_immediate = true},
    {.speed = 0, .stop_immediate = true},
};

TEST_F(VehicleTest, SpeedAtTheDecisionPicksTheBreakUp) {
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.speed);
        Vehicle* v = MakeVehicle({.position = Vec2(0, 0), .wheel = false});
        engine::GameObject* zone = Obstacle("zone", Vec2(1.6f, 0), "Untagged", true);
        v->myrig()->set_velocity(Vec2(40, 0));
        FramesUntil([&] { return v->impact_completed; }, 60);
        ASSERT_TRUE(v->impact_completed);
        // The speed the decision reads: held exactly (no gravity, no drag, nothing solid).
        v->myrig()->set_velocity(Vec2(c.speed, 0));
        RealSeconds(0.15);
        ASSERT_TRUE(v->impacted);
        EXPECT_EQ(v->stop_immedate, c.stop_immediate);
        auto* zone_col = zone->GetComponent<engine::Collider2D>();
        // Only a stop-immediate crash makes the pieces ignore what was hit; after an ordinary one
        // they can still collide with it.
        EXPECT_EQ(engine::Physics2D::GetIgnoreCollision(piece_collider(v), zone_col),
                  c.stop_immediate);
        Clear({v->game_object(), zone});
    }
}

TEST_F(VehicleTest, StoppedDeadByAWallThePiecesIgnoreIt) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0), .mass = 1});
    engine::GameObject* wall = Obstacle("wall", Vec2(3, 0), "Untagged", false);
    // Arrives at 12, which is above the limit of 10. The stop-immediate outcome comes from the
    // speed lost against the wall before the decision is made.
    v->myrig()->set_velocity(Vec2(12, 0));
    RealSeconds(0.5);
    ASSERT_TRUE(v->impacted);
    EXPECT_TRUE(v->stop_immedate);
    auto* wall_col = wall->GetComponent<engine::Collider2D>();
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(piece_collider(v), wall_col));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(v->col(), wall_col))
        << "the root collider is not among the direct children";
}

TEST_F(VehicleTest, ObstacleGoneBeforeTheDecisionStillGivesACrashWhereItWas) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    engine::GameObject* zone = Obstacle("zone", Vec2(1.6f, 0), "Untagged", true);
    v->myrig()->set_velocity(Vec2(40, 0));
    FramesUntil([&] { return v->impact_completed; }, 60);
    // Destroyed after the contact but before the decision, so the crash position has to be known
    // without asking the obstacle again.
    engine::World::current()->Destroy(zone);
    RealSeconds(0.15);
    EXPECT_TRUE(v->impacted);
    EXPECT_EQ(v->impact_pos, Vec3(1.6f, 0, 0));
}

TEST_F(VehicleTest, VehicleDestroyedBeforeTheDecisionLeavesNothingBehind) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    Obstacle("zone", Vec2(1.6f, 0), "Untagged", true);
    v->myrig()->set_velocity(Vec2(40, 0));
    FramesUntil([&] { return v->impact_completed; }, 60);
    ASSERT_TRUE(v->impact_completed);
    // Capture starts after the contact and before the decision could write its line. Once the
    // vehicle is destroyed the test reads only the log, because v no longer points to a live
    // component.
    engine::Log::StartCapture();
    engine::World::current()->Destroy(v->game_object());
    RealSeconds(0.3);
    EXPECT_EQ(CountLogLines("stop immediate: "), 0) << "the decision found its vehicle gone";
}

// ------------------------------------------------------------------ push sequence

TEST_F(VehicleTest, ThreeGasPressesRunThreeOverlappingPushSequences) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0), .rotation = 30, .wheel = false});
    // The vehicle's own forward direction, about (0.866, 0.5) at 30 degrees. Pushes must follow
    // it, so speed is measured along it and across it.
    const Vec2 right(std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)));
    auto along = [&] { return glm::dot(v->myrig()->velocity(), right); };
    auto across = [&] { return glm::dot(v->myrig()->velocity(), Vec2(-right.y, right.x)); };
    v->AddVelocity(10);
    EXPECT_NEAR(along(), 10, 1e-4) << "the first push is at once";
    Frames(12);  // 0.2 s
    v->AddVelocity(10);
    v->AddVelocity(10);
    // The first push of 10, two steps of 1 from its sequence in 0.2 s (a tenth of the force each
    // 0.1 s), and two new pushes of 10. A new press neither cancels nor restarts a running
    // sequence.
    EXPECT_NEAR(along(), 10 + 2 + 20, 1e-3);
    // 1.05 s after the first press: 10 steps of the first sequence, 8 of each later one.
    RealSeconds(0.85);
    // That makes 56. The waits from here on end between two steps, so a frame more or less does
    // not change the count.
    EXPECT_NEAR(along(), 30 + 10 + 8 + 8, 1e-3);
    // Each sequence ends 7 s of game time after its press, having added 8 x forceX: at 7.05 s
    // the first one is done, the later two have made 68 of their 70 small pushes.
    RealSeconds(6.0);
    // The first sequence has given 10 + 70 = 80 and the other two 10 + 68 = 78 each, 236 in all.
    // The last two steps of each bring the total to 3 x 80 = 240.
    EXPECT_NEAR(along(), 80 + 2 * (10 + 68), 1e-3);
    RealSeconds(0.3);
    EXPECT_NEAR(along(), 240, 1e-3);
    RealSeconds(2);
    EXPECT_NEAR(along(), 240, 1e-3) << "nothing is added after 7 s";
    EXPECT_NEAR(across(), 0, 1e-3);
    EXPECT_TRUE(v->is_launched());
}

TEST_F(VehicleTest, PushStepsWaitGameTime) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0), .wheel = false});
    engine::Time::set_time_scale(0.5f);
    v->AddVelocity(10);
    RealSeconds(1.02);  // 0.51 s of game time: five steps
    // The push of 10 plus five steps of 1. Steps waiting on real time would have come ten times
    // and given 20.
    EXPECT_NEAR(v->myrig()->velocity().x, 15, 1e-3);
}

TEST_F(VehicleTest, RotationIsFrozenForOneAndAHalfRealSecondsAfterAPush) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    engine::Time::set_time_scale(0.5f);
    v->AddVelocity(1);
    EXPECT_EQ(v->myrig()->constraints(), engine::RigidbodyConstraints2D::FreezeRotation);
    RealSeconds(1.4);
    EXPECT_EQ(v->myrig()->constraints(), engine::RigidbodyConstraints2D::FreezeRotation);
    // Now 1.6 s of real time but only 0.8 s of game time: a freeze counted in game time would
    // still hold.
    RealSeconds(0.2);
    EXPECT_EQ(v->myrig()->constraints(), engine::RigidbodyConstraints2D::None);
}

TEST_F(VehicleTest, AnyContactLiftsTheFreezeHalfARealSecondLater) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    v->AddVelocity(1);
    // Tagged as ground, so the contact is harmless, yet it still has to lift the freeze.
    Obstacle("floor", Vec2(2, 0), "ground", false);
    v->myrig()->set_velocity(Vec2(20, 0));
    auto* floor = engine::GameObject::Find("floor")->GetComponent<engine::Collider2D>();
    FramesUntil([&] { return v->col()->IsTouching(floor); }, 60);
    ASSERT_TRUE(v->col()->IsTouching(floor));
    EXPECT_EQ(v->myrig()->constraints(), engine::RigidbodyConstraints2D::FreezeRotation);
    // The floor is met about 0.1 s after the push, so this check falls near 0.65 s, well before
    // the push's own unfreeze could explain the result.
    RealSeconds(0.55);
    EXPECT_EQ(v->myrig()->constraints(), engine::RigidbodyConstraints2D::None)
        << "the contact's unfreeze comes before the push's 1.5 s";
    EXPECT_FALSE(v->impact_completed);
}

// ------------------------------------------------------------------ wheels

TEST_F(VehicleTest, WheelsSpinTheirPictureOrThemselves) {
    // Two kinds of wheel: one with a body, whose child picture is turned, and one without a body,
    // which is turned itself.
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0), .body_less_wheel = true});
    engine::Transform* bodied = wheel_sprite(v);
    engine::Transform* plain = engine::GameObject::Find("vehicle/hubcap_wheel")->transform();
    v->myrig()->set_velocity(Vec2(3, 0));
    Frames(5);
    EXPECT_FLOAT_EQ(bodied->local_euler_angles().z, 0) << "no spin before launch";
    const float wheel_pose = wheel(v)->local_euler_angles().z;
    // 120 / 60 = 2 degrees, subtracted because a positive speed turns clockwise.
    v->ActiveWheels(120);  // 120 degrees per second for one frame of 1/60 s
    EXPECT_NEAR(bodied->local_euler_angles().z, -2, 1e-3) << "clockwise on screen";
    EXPECT_NEAR(plain->local_euler_angles().z, -2, 1e-3);
    EXPECT_FLOAT_EQ(wheel(v)->local_euler_angles().z, wheel_pose)
        << "a wheel with a body is left to physics";
    // A negative speed turns the other way: 240 / 60 = 4 degrees added to -2 gives 2.
    v->ActiveWheels(-240);
    EXPECT_NEAR(bodied->local_euler_angles().z, 2, 1e-3);
}

TEST_F(VehicleTest, LaunchedWheelsTurnWithTheVelocity) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    v->AddVelocity(0.6f);  // launches; 0.6 units per second forward
    const float before = wheel_sprite(v)->local_euler_angles().z;
    Frames(1);
    // velocity.x * 100 degrees per second clockwise, over one frame.
    float turned = before - wheel_sprite(v)->local_euler_angles().z;
    // Handles an angle that wraps: going from 0 to 359 gives -359, which becomes the 1 degree
    // really turned. The expected value is 0.6 x 100 / 60 = 1.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 0.6f * 100 / 60, 0.05f);
}

// ------------------------------------------------------------------ break-up

TEST_F(VehicleTest, OrdinaryBreakUpLoosensPiecesAndScattersThemAfterHalfARealSecond) {
    game::Stickman* rider = MakeRider(Vec2(-20, 0));
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    engine::GameObject* piece = v->transform()->Find("piece")->game_object();
    engine::GameObject* nested = v->transform()->Find("piece/bolt")->game_object();
    engine::GameObject* hidden = v->transform()->Find("hood")->game_object();
    // At this scale half a real second is only 0.1 s of game time, so a scatter timed by the game
    // clock would come far too late for the checks below.
    engine::Time::set_time_scale(0.2f);
    // Calls the break-up directly, without a contact or the decision's delay. Loosening, effects
    // and the rider's count must be done when it returns; only the scatter waits.
    v->Impact(Vec3(-2, 0, 0));
    EXPECT_TRUE(v->impact_completed);
    EXPECT_FALSE(v->col()->enabled());
    EXPECT_EQ(rider->break_vehicle, 1);
    EXPECT_FALSE(hidden->active_self());
    ASSERT_NE(piece->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_NE(piece->GetComponent<VehiclePart>(), nullptr);
    EXPECT_NE(nested->GetComponent<VehiclePart>(), nullptr) << "deeper pieces break off too";
    EXPECT_EQ(hidden->GetComponent<VehiclePart>(), nullptr) << "hidden objects never become pieces";
    EXPECT_EQ(wheel(v)->GetComponent<VehiclePart>(), nullptr) << "the wheel has its own body";
    EXPECT_TRUE(v->impact_par->active_self());
    EXPECT_TRUE(v->dead_par->active_self());
    // The effect leaves the vehicle's hierarchy and is placed at the crash point, so it does not
    // move along with the wreck.
    EXPECT_FALSE(v->impact_par->transform()->IsChildOf(v->transform()));
    EXPECT_EQ(v->impact_par->transform()->position(), Vec3(-2, 0, 0));

    RealSeconds(0.45);
    EXPECT_FALSE(piece->GetComponent<engine::Collider2D>()->enabled()) << "scatter comes at 0.5 s";
    RealSeconds(0.1);
    auto* piece_col = piece->GetComponent<engine::Collider2D>();
    EXPECT_TRUE(piece_col->enabled());
    EXPECT_FALSE(piece_col->is_trigger());
    // Away from the crash point, scaled by break_force (3): the piece sits at (1, 0.5).
    const Vec2 piece_at(piece->transform()->position());
    const Vec2 want = (piece_at - Vec2(-2, 0)) * 3.0f;
    // From (1, 0.5) this is (3, 0.5) x 3, so about 9 along x. The position is read shortly after
    // the scatter, when the piece has already moved a little; the tolerance takes that up.
    EXPECT_NEAR(piece->GetComponent<engine::Rigidbody2D>()->velocity().x, want.x, 0.5f);
    // The wheel, a direct child with its own body, flies too, and its joint lets go.
    const Vec2 wheel_at(wheel(v)->position());
    EXPECT_NEAR(wheel(v)->GetComponent<engine::Rigidbody2D>()->velocity().x,
                (wheel_at.x + 2) * 3.0f, 0.5f);
    // The joint component stays on the vehicle and only its connection is cleared, which lets the
    // wheel fly on its own.
    EXPECT_EQ(v->GetComponent<engine::WheelJoint2D>()->connected_body(), nullptr);
    EXPECT_TRUE(v->dead_par->active_self()) << "the ordinary break-up keeps the smoke";
}

TEST_F(VehicleTest, BreakVehicleRisesByOnePerBreakUp) {
    game::Stickman* rider = MakeRider(Vec2(-20, 0));
    Vehicle* a = MakeVehicle({.position = Vec2(0, 0)});
    Vehicle* b = MakeVehicle({.position = Vec2(10, 0)});
    a->Impact(Vec3(0));
    EXPECT_EQ(rider->break_vehicle, 1);
    auto* stopping = engine::World::current()->CreateGameObject("stopping");
    // The second vehicle breaks up the other way. Both kinds add to the same rider's count, which
    // goes on from 1 to 2.
    b->ImpactByStopImmediate(stopping->transform());
    EXPECT_EQ(rider->break_vehicle, 2);
}

TEST_F(VehicleTest, StopImmediateBreakUpSendsThePiecesAfterTheMovingTarget) {
    MakeRider(Vec2(-20, 0));
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    engine::GameObject* piece = v->transform()->Find("piece")->game_object();
    auto* target = engine::World::current()->CreateGameObject("thrown_rider");
    target->transform()->set_position(Vec3(5, 0, 0));
    v->ImpactByStopImmediate(target->transform());
    EXPECT_EQ(v->impact_par->transform()->position(), Vec3(5, 0, 0));
    // Moved after the break-up began but before the scatter. The effect stays at (5, 0), while the
    // pieces must head for the new place.
    target->transform()->set_position(Vec3(20, 10, 0));
    RealSeconds(0.15);
    EXPECT_FALSE(piece->GetComponent<engine::Collider2D>()->enabled()) << "scatter comes at 0.2 s";
    const Vec2 piece_at(piece->transform()->position());
    RealSeconds(0.07);
    // Toward where the target is now, scaled by its distance and break_force (3).
    const Vec2 want = (Vec2(20, 10) - piece_at) * 3.0f;
    // From about (1, 0.5) the wanted velocity is (57, 28.5), some 64 long. Aiming at the target's
    // old place (5, 0) would give a length of only about 12, far outside the 10 percent allowed.
    const Vec2 got = piece->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(glm::length(got), glm::length(want), glm::length(want) * 0.1f);
    EXPECT_GT(glm::dot(glm::normalize(got), glm::normalize(want)), 0.99f);
    EXPECT_TRUE(v->dead_par->active_self());
    RealSeconds(5);
    EXPECT_FALSE(v->dead_par->active_self()) << "the smoke goes 5 s after a stop-immediate crash";
}

TEST_F(VehicleTest, DemoDebrisFliesTowardTheRiderWithAForwardBias) {
    MakeRider(Vec2(1, 8.5f));
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    v->is_home_intro = true;
    engine::GameObject* piece = v->transform()->Find("piece")->game_object();
    // The crash point is far off to the upper right. An ordinary break-up would throw the piece
    // down and to the left, away from it; in the demo the rider's position sets the direction
    // instead.
    v->Impact(Vec3(50, 50, 0));
    RealSeconds(0.55);
    // From the piece at (1, 0.5) the rider is straight up: d = (0, 1).
    const Vec2 got = piece->GetComponent<engine::Rigidbody2D>()->velocity();
    // The 10 along x is the forward bias alone, since d has no x part. The rider is 8 units away,
    // yet the upward speed is 10, so distance does not scale it.
    EXPECT_NEAR(got.x, 10, 0.5f);
    EXPECT_NEAR(got.y, 10, 0.5f);
}

TEST_F(VehicleTest, DemoVehicleBrakesHardAfterItsCrash) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0), .wheel = false});
    v->is_home_intro = true;
    // Launches the vehicle with pushes of zero, so the speed set on the next line is not added to.
    v->AddVelocity(0);
    v->myrig()->set_velocity(Vec2(40, 0));
    Frames(1);
    v->Impact(Vec3(100, 0, 0));
    // Six frames are 0.1 s, in which the speed must fall from 40 to below 1, well before the
    // scatter at half a second.
    Frames(6);
    EXPECT_LT(glm::length(v->myrig()->velocity()), 1.0f);
}

TEST_F(VehicleTest, EjectFreezesTheVehicleAndLetsTheRiderBonesGo) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    auto* bone = engine::World::current()->CreateGameObject("bone");
    bone->transform()->set_position(Vec3(0, 2, 0));
    auto* bone_body = bone->AddComponent<engine::Rigidbody2D>();
    bone->AddComponent<engine::BoxCollider2D>();
    auto* hinge = v->game_object()->AddComponent<engine::HingeJoint2D>();
    hinge->set_connected_body(bone_body);
    Frames(2);
    // Only clears the hinge's connection to the bone. Freezing the vehicle is a separate step,
    // done by Eject below, which also takes the wheel's body out of the simulation.
    v->EjectStickman();
    EXPECT_EQ(hinge->connected_body(), nullptr);
    v->Eject();
    EXPECT_TRUE(v->myrig()->is_kinematic());
    EXPECT_FALSE(v->myrig()->simulated());
    EXPECT_FALSE(wheel(v)->GetComponent<engine::Rigidbody2D>()->simulated());
    EXPECT_FALSE(v->impact_completed) << "an eject is no break-up";
}

TEST_F(VehicleTest, BlastImpactDataMarksTheCrashAtOnce) {
    Vehicle* v = MakeVehicle({.position = Vec2(0, 0)});
    // No frame runs before the checks, so impacted must be set inside the call, without the
    // contact path's 0.1 s wait. stop_immedate stays false.
    v->SetImpactData(Vec3(4, 5, 0));
    EXPECT_TRUE(v->impacted);
    EXPECT_EQ(v->impact_pos, Vec3(4, 5, 0));
    EXPECT_FALSE(v->stop_immedate);
}

}  // namespace
