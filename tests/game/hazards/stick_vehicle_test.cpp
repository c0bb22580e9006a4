/*
 * Seats a rider on a vehicle loaded from its template and follows the pair through launch, gas,
 * brake, eject and crash. A test first calls Ground and then Ride, which drops the pairing above
 * the origin and lets its start sequence run. It then presses the pairing's buttons or reports a
 * hit with SetImpactData. A reported hit takes effect in a later frame, so time has to run before
 * a crash can be checked, while gas and eject act within the call. The last part runs one test
 * over a table of contacts between a rider and its own vehicle.
 */
#include "game/hazards/stick_vehicle.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time/time.h"
#include "game/data/vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/hazards/vehicle_part.h"
#include "game/run/bone.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/run/time_scale_control.h"
#include "tests/game/hazards/vehicle_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::StickVehicle;
using game::Vehicle;

// Builds the path from the enum's name for the value, so a vehicle and its template file must
// share one name: a value named bike gives templates/vehicles/bike.json.
std::string TemplateOf(int value) {
    return "templates/vehicles/" + engine::EnumNames<game::vehicle>().NameOf(value) + ".json";
}

class StickVehicleTest : public hazards_test::VehicleTest {
public:
    /// A long flat ground at y = 0.
    engine::EdgeCollider2D* Ground() {
        engine::GameObject* g = world().CreateGameObject("ground");
        g->set_tag("ground");
        auto* edge = g->AddComponent<engine::EdgeCollider2D>();
        // 800 units wide and centred under the drop point, which leaves room for a launched
        // vehicle to roll.
        edge->set_points({{400, 0}, {-400, 0}});
        // Returned so that a test can ask whether a given wheel or body touches this very
        // collider.
        return edge;
    }

    /// The vehicle template `value`, placed as the level spawner places it above a marker at
    /// the origin, seated (its start sequence has run).
    StickVehicle* Ride(int value, bool is_home_intro = false, engine::Transform* parent = nullptr) {
        engine::GameObject* root = Spawn(TemplateOf(value), parent);
        // Passes a failed spawn on as null, which is why each test asserts the result before using
        // it.
        if (!root) return nullptr;
        // Any root name containing "bike" gets the higher drop, so one called motobike starts at
        // 10 as well; the rest start at 5.
        const float lift = root->name().find("bike") != std::string::npos ? 10.0f : 5.0f;
        root->transform()->set_position(Vec3(0, lift, 0));
        auto* pairing = root->GetComponent<StickVehicle>();
        // Set before the first frame, so that the start sequence already knows whether this is a
        // demo or a run.
        pairing->is_home_intro = is_home_intro;
        // Times measured by the tests begin after these two frames, about 0.03 s into the life of
        // the pairing.
        Frames(2);
        return pairing;
    }

    /// The shared effect player with two sources and the game's clips.
    game::SoundControl* Sounds() {
        engine::GameObject* g = world().CreateDetached("sound_control");
        auto* a = g->AddComponent<engine::AudioSource>();
        auto* b = g->AddComponent<engine::AudioSource>();
        auto* sound = g->AddComponent<game::SoundControl>();
        sound->sound_sources = {a, b};
        sound->rocket = Clip("audio/rocket.json");
        sound->crashs = {Clip("audio/crash1.json"), Clip("audio/crash2.json")};
        // Enters the scene last, when the sources and clips are already filled in.
        world().PlaceInScene(g);
        return sound;
    }

    static engine::AssetRef<engine::AudioClip> Clip(const std::string& path) {
        engine::AssetErrors errors;
        return engine::AssetRef<engine::AudioClip>(
            path, engine::Assets::Load<engine::AudioClip>(path, errors));
    }

    // Plays are counted by the clip's short name, such as "rocket", not by its path. Without an
    // audio system the result is -1, so a check for 0 plays fails instead of passing as silence.
    static int Plays(const std::string& clip) {
        engine::AudioSystem* audio = engine::AudioSystem::current();
        return audio ? audio->PlayCount(clip) : -1;
    }

    // Counts the captured lines whose whole text equals the given one. Log::StartCapture has to
    // run before the action under test.
    static int LogLines(const std::string& text) {
        const auto& lines = engine::Log::Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const auto& line) { return line.text == text; }));
    }
};

TEST_F(StickVehicleTest, StartSeatsTheRiderOnTheVehicle) {
    Ground();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::bike));
    ASSERT_NE(pairing, nullptr);
    EXPECT_EQ(StickVehicle::instance.get(), pairing);
    game::Stickman* rider = pairing->stickman.get();
    Vehicle* ride = pairing->vehicle.get();
    EXPECT_EQ(rider->stick_vehicle.get(), pairing);
    EXPECT_EQ(rider->transform()->parent(), ride->transform());
    EXPECT_EQ(rider->init_posture, game::stick_posture::ride_bike);
    // The shipped templates seat their rider as a fixed picture; should one change, this says
    // so instead of silently skipping the checks below.
    ASSERT_TRUE(pairing->static_stickman);
    // A seated rider is carried by its parent, the vehicle. Bodies left to the physics would fall
    // away from the seat.
    for (auto* body : rider->game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        EXPECT_TRUE(body->is_kinematic()) << body->name();
    }
    // With its colliders off, the seated rider can neither push against the vehicle it sits in nor
    // report hits of its own.
    for (auto* col : rider->game_object()->GetComponentsInChildren<engine::Collider2D>()) {
        EXPECT_FALSE(col->enabled()) << col->name();
    }
    // Twice the one-second delay of a demo pairing, so a run pairing that launched itself would be
    // caught here.
    RealSeconds(2);
    EXPECT_FALSE(ride->is_launched()) << "in a run the launch button starts the vehicle";
}

// Several templates scale their vehicle up to fit the 6-unit figure: the wheels, their joints
// and the seat must all follow, the vehicle must come to rest level on its wheels where the
// spawner drops it, and the rider must keep its own size inside the scaled vehicle.
TEST_F(StickVehicleTest, EveryVehicleSettlesLevelOnItsWheelsWithAFullSizeRider) {
    engine::EdgeCollider2D* ground = Ground();
    // Values run from 1 to kVehicleCount - 1; 0 is not ridden.
    for (int value = 1; value < game::kVehicleCount; ++value) {
        const std::string name = engine::EnumNames<game::vehicle>().NameOf(value);
        SCOPED_TRACE(name);
        StickVehicle* pairing = Ride(value);
        ASSERT_NE(pairing, nullptr);
        // Time to fall from the drop height and stop rocking before speed and angle are measured.
        RealSeconds(2);
        Vehicle* ride = pairing->vehicle.get();
        EXPECT_LT(glm::length(ride->myrig()->velocity()), 0.5f) << "at rest";
        EXPECT_NEAR(ride->myrig()->rotation(), 0, 3) << "level";
        // Counted so that the check after the loop knows what to expect of the body: off the
        // ground if there are wheels, on it if there are none.
        int wheels = 0;
        for (engine::Transform* child : ride->transform()->children()) {
            // Looks at direct children of the vehicle and picks them by name, so a wheel nested
            // deeper or named otherwise would not be counted.
            if (child->game_object()->name().find("wheel") == std::string::npos) continue;
            ++wheels;
            auto* tyre = child->game_object()->GetComponent<engine::CircleCollider2D>();
            ASSERT_NE(tyre, nullptr);
            EXPECT_TRUE(tyre->IsTouching(ground)) << child->game_object()->name();
            // The collider's radius is in the wheel's own units and must be scaled to world units.
            // With the ground at y = 0, a wheel of radius 0.5 at scale 2 should have its centre at
            // y = 1.
            const float radius = tyre->radius() * child->lossy_scale().x;
            EXPECT_NEAR(child->position().y, radius, 0.1f) << child->game_object()->name();
        }
        EXPECT_EQ(ride->col()->IsTouching(ground), wheels == 0)
            << "only a wheel-less vehicle rests on its body";
        // World scale, with all parents included: in a vehicle scaled by 2 the rider needs a local
        // scale of 0.5 to come out at 1.
        const Vec3 size = pairing->stickman->transform()->lossy_scale();
        EXPECT_NEAR(size.x, 1, 1e-4);
        EXPECT_NEAR(size.y, 1, 1e-4);
        world().Destroy(pairing->game_object());
        // Lets the removal take effect before the next vehicle is dropped on the same spot.
        Frames(1);
    }
}

TEST_F(StickVehicleTest, DemoPairingLaunchesItselfAfterASecondOfGameTime) {
    Ground();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::truck), true);
    ASSERT_NE(pairing, nullptr);
    Vehicle* ride = pairing->vehicle.get();
    // The two waits bracket the delay: still standing at about 0.9 s, launched by about 1.1 s.
    RealSeconds(0.9);
    EXPECT_FALSE(ride->is_launched());
    RealSeconds(0.2);
    EXPECT_TRUE(ride->is_launched());
    EXPECT_TRUE(ride->is_home_intro);
    // Half the push is enough, since the vehicle may have rolled and lost some speed between the
    // launch and this check.
    EXPECT_GT(ride->myrig()->velocity().x, pairing->gas_force_x * 0.5f);
}

TEST_F(StickVehicleTest, CrashReportedByBothPartnersIsHandledOnceAsAVehicleCrash) {
    Ground();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::motobike));
    ASSERT_NE(pairing, nullptr);
    Vehicle* ride = pairing->vehicle.get();
    game::Stickman* rider = pairing->stickman.get();
    engine::Log::StartCapture();
    const Vec3 vehicle_point = ride->transform()->position() + Vec3(3, 0, 0);
    // Both hits arrive before the next frame, as when vehicle and rider strike in the same step.
    // The rider's point is far from the vehicle's, so the check below can tell which one was used.
    ride->SetImpactData(vehicle_point);
    rider->SetImpactData(Vec3(-40, 40, 0));
    Frames(1);
    EXPECT_TRUE(pairing->completed);
    // The pairing object is switched off by the crash. Both partners must have been moved out from
    // under it by then, or they would become inactive with it.
    EXPECT_FALSE(pairing->game_object()->active_self());
    EXPECT_TRUE(rider->game_object()->active_in_hierarchy());
    EXPECT_TRUE(ride->game_object()->active_in_hierarchy());
    EXPECT_FALSE(rider->transform()->IsChildOf(pairing->transform()));
    EXPECT_FALSE(ride->transform()->IsChildOf(pairing->transform()));
    EXPECT_EQ(rider->break_vehicle, 1);
    EXPECT_EQ(ride->impact_par->transform()->position(), vehicle_point)
        << "the vehicle's point wins over the rider's";
    EXPECT_EQ(LogLines("impact by vehicle"), 1);
    // Trace of a normal crash, not an error.
    for (const auto& line : engine::Log::Captured()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    // The fixed picture has become a ragdoll: each body is handed to the physics with a mass of
    // 50.
    for (auto* body : rider->game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        EXPECT_FALSE(body->is_kinematic()) << body->name();
        EXPECT_FLOAT_EQ(body->mass(), 50) << body->name();
    }
    // Raises the hit flags again by hand, as later knocks would. With the pairing already
    // completed, neither the count nor the log may grow.
    rider->impacted = true;
    ride->impacted = true;
    RealSeconds(1);
    EXPECT_EQ(rider->break_vehicle, 1);
    EXPECT_EQ(LogLines("impact by vehicle"), 1);
}

TEST_F(StickVehicleTest, RiderReportedCrashBreaksTheVehicleAtTheRidersPoint) {
    Ground();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::chair));
    ASSERT_NE(pairing, nullptr);
    engine::Log::StartCapture();
    game::Stickman* rider = pairing->stickman.get();
    rider->SetImpactData(Vec3(7, 3, 0));
    Frames(1);
    EXPECT_TRUE(pairing->completed);
    // The vehicle reported nothing itself, so its break-up has to take the point handed in by the
    // rider.
    EXPECT_EQ(pairing->vehicle->impact_par->transform()->position(), Vec3(7, 3, 0));
    // This line belongs to crashes reported by the vehicle; here the rider's report alone led to
    // the break-up.
    EXPECT_EQ(LogLines("impact by vehicle"), 0);
    EXPECT_TRUE(rider->impact_completed);
}

TEST_F(StickVehicleTest, BrakeOnASlowVehicleIsAnOrdinaryBreakUpAheadOfTheRider) {
    Ground();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::shop_cart));
    ASSERT_NE(pairing, nullptr);
    RealSeconds(2);  // settled on the ground
    Vehicle* ride = pairing->vehicle.get();
    // Makes sure the brake is pressed on a slow vehicle, the case this test is about.
    ASSERT_LT(glm::length(ride->myrig()->velocity()), 10.0f);
    game::Stickman* rider = pairing->stickman.get();
    // One unit in front of the rider, worked out before the brake because the break-up moves the
    // rider.
    const Vec3 ahead = rider->transform()->position() + rider->transform()->right();
    pairing->BtnBreak();
    // The button only records the hit, within the call; the crash itself follows in the next
    // frame.
    EXPECT_TRUE(ride->impacted);
    EXPECT_EQ(ride->impact_pos, ahead);
    Frames(1);
    EXPECT_TRUE(pairing->completed);
    EXPECT_FALSE(ride->stop_immedate);
    EXPECT_EQ(ride->impact_par->transform()->position(), ahead);
    RealSeconds(6);
    EXPECT_TRUE(ride->dead_par->active_self()) << "the ordinary break-up keeps its smoke";
    EXPECT_EQ(rider->break_vehicle, 1);
}

TEST_F(StickVehicleTest, AfterEjectNoHitStartsACrash) {
    Ground();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::scooter));
    ASSERT_NE(pairing, nullptr);
    Vehicle* ride = pairing->vehicle.get();
    game::Stickman* rider = pairing->stickman.get();
    // The vehicle is not launched here, so the rider's launch mass is set by hand. The throw
    // speeds checked below depend on it.
    rider->SetNewMass();
    pairing->BtnEject();
    // Eject completes the pairing within the call, with no frame in between, and that is what
    // shuts out the hits reported further down.
    EXPECT_TRUE(pairing->completed);
    EXPECT_FALSE(rider->transform()->IsChildOf(ride->transform()));
    // The vehicle left behind is taken out of the physics, so it stays where the rider left it.
    EXPECT_TRUE(ride->myrig()->is_kinematic());
    EXPECT_FALSE(ride->myrig()->simulated());
    EXPECT_TRUE(rider->impact_completed);
    // The rider leaves as a full ragdoll, thrown up and forward with its mass (50 after launch).
    for (auto* body : rider->game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        EXPECT_FALSE(body->is_kinematic()) << body->name();
        EXPECT_NEAR(body->velocity().x, 50, 1e-3) << body->name();
        EXPECT_NEAR(body->velocity().y, 50, 1e-3) << body->name();
    }
    for (auto* col : rider->game_object()->GetComponentsInChildren<engine::Collider2D>()) {
        EXPECT_TRUE(col->enabled()) << col->name();
    }
    // Both partners report a hit after the eject. Neither may start the crash that the same calls
    // cause on a pairing still under way.
    ride->SetImpactData(Vec3(1, 1, 0));
    rider->SetImpactData(Vec3(2, 2, 0));
    RealSeconds(1);
    EXPECT_EQ(rider->break_vehicle, 0);
    EXPECT_TRUE(ride->col()->enabled()) << "the vehicle stays whole";
    EXPECT_TRUE(pairing->game_object()->active_self());
    EXPECT_EQ(ride->GetComponentInChildren<game::VehiclePart>(), nullptr);
}

TEST_F(StickVehicleTest, RocketTemplatesRoarOnEveryGasPressOthersAreSilent) {
    Ground();
    Sounds();
    for (int value = 1; value < game::kVehicleCount; ++value) {
        const std::string name = engine::EnumNames<game::vehicle>().NameOf(value);
        SCOPED_TRACE(name);
        StickVehicle* pairing = Ride(value);
        ASSERT_NE(pairing, nullptr);
        // Forgets sounds from seating this vehicle and from the one before, so the count covers
        // the three presses alone.
        engine::AudioSystem::current()->ClearPlays();
        const float before = pairing->vehicle->myrig()->velocity().x;
        pairing->BtnGas();
        pairing->BtnGas();
        pairing->BtnGas();
        const bool rocket = name.find("rocket") != std::string::npos;
        EXPECT_EQ(Plays("rocket"), rocket ? 3 : 0);
        // Presses must add up. No frame runs between them, so a press that set the speed instead
        // of adding to it would gain one gas_force_x, not more than two.
        EXPECT_GT(pairing->vehicle->myrig()->velocity().x, before + 2 * pairing->gas_force_x);
        world().Destroy(pairing->game_object());
        Frames(1);
    }
}

TEST_F(StickVehicleTest, RocketFlameBurnsWhilePushedAndGoesOutAtTheCrash) {
    Ground();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::rocketcar));
    ASSERT_NE(pairing, nullptr);
    Vehicle* ride = pairing->vehicle.get();
    ASSERT_TRUE(ride->flame);
    EXPECT_FALSE(ride->flame->active_self());
    pairing->BtnGas();
    Frames(1);
    EXPECT_TRUE(ride->flame->active_self());
    // Just longer than the push of 7 s, so the flame has to be out by itself.
    RealSeconds(7.2);  // the push sequence is over
    EXPECT_FALSE(ride->flame->active_self());
    // A second press must light the flame again after a finished push. It also leaves most of the
    // 7 s to run, so the flame going out below is due to the crash and not to the timer.
    pairing->BtnGas();
    Frames(1);
    EXPECT_TRUE(ride->flame->active_self());
    ride->SetImpactData(ride->transform()->position());
    Frames(2);
    EXPECT_FALSE(ride->flame->active_self()) << "a wreck does not burn its booster";
}

TEST_F(StickVehicleTest, EveryBreakUpPlaysOneCrashClip) {
    Ground();
    Sounds();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::deadtruck));
    ASSERT_NE(pairing, nullptr);
    engine::AudioSystem::current()->ClearPlays();
    pairing->BtnBreak();
    Frames(1);
    // Either of the two crash clips may be picked, so their counts are added.
    EXPECT_EQ(Plays("crash1") + Plays("crash2"), 1);
    // A further second would reveal a second clip started late by the same break-up.
    RealSeconds(1);
    EXPECT_EQ(Plays("crash1") + Plays("crash2"), 1);
}

TEST_F(StickVehicleTest, CrashSlowsTheRunDownThroughTheTimeControl) {
    Ground();
    engine::GameObject* slow = world().CreateGameObject("time_scale_control");
    // The crash reaches the time scale through this component, so it has to be in the scene before
    // the hit.
    slow->AddComponent<game::TimeScaleControl>();
    StickVehicle* pairing = Ride(static_cast<int>(game::vehicle::skate));
    ASSERT_NE(pairing, nullptr);
    pairing->vehicle->SetImpactData(Vec3(0));
    Frames(1);
    EXPECT_GT(engine::Time::time_scale(), 0.9f) << "eased, not at once";
    Frames(12);  // 0.2 s of real time into the 0.3 s ease
    // The scale eases from 1 towards 0.6: well on its way by now, but never below the target,
    // apart from a little rounding.
    EXPECT_LT(engine::Time::time_scale(), 0.85f);
    EXPECT_GE(engine::Time::time_scale(), 0.6f - 1e-4f);
}

TEST_F(StickVehicleTest, DemoCrashSetsSlowMotionAtOnceAndStaysInTheDemoContainer) {
    Ground();
    engine::GameObject* slow = world().CreateGameObject("time_scale_control");
    slow->AddComponent<game::TimeScaleControl>();
    engine::GameObject* container = world().CreateGameObject("candestroy");
    StickVehicle* pairing =
        Ride(static_cast<int>(game::vehicle::table), true, container->transform());
    ASSERT_NE(pairing, nullptr);
    // Past the one-second delay, so the demo vehicle has launched itself before it is hit.
    RealSeconds(1.2);
    Vehicle* ride = pairing->vehicle.get();
    ride->SetImpactData(ride->transform()->position() + Vec3(2, 0, 0));
    Frames(1);
    // One frame after the hit the full slow motion of 0.2 is in force, unlike the eased slowdown
    // in a run.
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.2f);
    // Released partners go to the pairing's own parent and not to the scene root, so they remain
    // part of the demo.
    EXPECT_EQ(ride->transform()->parent(), container->transform());
    EXPECT_EQ(pairing->stickman->transform()->parent(), container->transform());
}

}  // namespace

namespace {

// The vehicles whose templates must carry a flame; the test below asserts one for each.
const int kRockets[] = {static_cast<int>(game::vehicle::rockettruck),
                        static_cast<int>(game::vehicle::rocket),
                        static_cast<int>(game::vehicle::rocketcar)};

TEST_F(StickVehicleTest, EveryRocketFlameGoesOutOnEjectAndStaysOut) {
    Ground();
    for (int value : kRockets) {
        SCOPED_TRACE(TemplateOf(value));
        StickVehicle* pairing = Ride(value);
        ASSERT_NE(pairing, nullptr);
        Vehicle* ride = pairing->vehicle.get();
        ASSERT_TRUE(ride->flame);
        pairing->BtnGas();
        Frames(1);
        ASSERT_TRUE(ride->flame->active_self());
        pairing->BtnEject();
        Frames(1);
        EXPECT_FALSE(ride->flame->active_self()) << "out at once";
        RealSeconds(3);  // the push would have run for 7 s more
        EXPECT_FALSE(ride->flame->active_self());
        // Calls the vehicle directly, past the pairing's button, so the refusal has to come from
        // the vehicle itself.
        ride->AddVelocity(pairing->gas_force_x);
        Frames(1);
        EXPECT_FALSE(ride->flame->active_self()) << "a vehicle left behind takes no more gas";
        world().Destroy(pairing->game_object());
        Frames(1);
    }
}

/// Where a rider contact lands: its own vehicle's wheel, its root or a loose piece, before and
/// after the crash.
enum class Own { Wheel, Root, Piece };
// One row of the table; its name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct OwnCase {
    const char* name;
    int vehicle;
    Own part;
    bool crashed;
};
// A wheel is tried both before and after the crash, the root and the loose pieces only after it.
const OwnCase kOwnCases[] = {
    {"BikeFrontWheelBeforeTheCrash", static_cast<int>(game::vehicle::bike), Own::Wheel, false},
    {"BikeFrontWheelAfterTheCrash", static_cast<int>(game::vehicle::bike), Own::Wheel, true},
    {"BikeRootAfterTheCrash", static_cast<int>(game::vehicle::bike), Own::Root, true},
    {"BikeFramePieceAfterTheCrash", static_cast<int>(game::vehicle::bike), Own::Piece, true},
    {"TruckWheelAfterTheCrash", static_cast<int>(game::vehicle::truck), Own::Wheel, true},
    {"ScooterPieceAfterTheCrash", static_cast<int>(game::vehicle::scooter), Own::Piece, true},
};

class OwnVehicleTest : public StickVehicleTest, public testing::WithParamInterface<OwnCase> {};

// Returns the first collider of the wanted kind, or null if there is none. The root is told apart
// by its object and not by its name, and a piece is whatever is neither root nor wheel.
engine::Collider2D* OwnPart(Vehicle& ride, Own part) {
    for (engine::Collider2D* c : ride.game_object()->GetComponentsInChildren<engine::Collider2D>(true)) {
        const bool on_root = c->game_object() == ride.game_object();
        const bool wheel = c->name().find("wheel") != std::string::npos;
        if (part == Own::Root && on_root) return c;
        if (part == Own::Wheel && wheel && !on_root) return c;
        if (part == Own::Piece && !wheel && !on_root) return c;
    }
    return nullptr;
}

TEST_P(OwnVehicleTest, ARiderContactWithItsOwnVehicleRatesAndPushesNothing) {
    const OwnCase& c = GetParam();
    Ground();
    StickVehicle* pairing = Ride(c.vehicle);
    ASSERT_NE(pairing, nullptr);
    Vehicle* ride = pairing->vehicle.get();
    game::Stickman* rider = pairing->stickman.get();
    // Gives the rider its launch mass without a launch, so the vehicle is still where it was
    // dropped.
    rider->SetNewMass();
    if (c.crashed) {
        ride->SetImpactData(ride->transform()->position() + Vec3(3, 0, 0));
        Frames(2);
        ASSERT_TRUE(pairing->completed);
        RealSeconds(0.6);  // the pieces have scattered
    }
    // Picked after the crash, so that the crashed cases get a part of the wreck and not of the
    // whole vehicle.
    engine::Collider2D* part = OwnPart(*ride, c.part);
    ASSERT_NE(part, nullptr);
    // The physics never lets them meet ...
    for (auto* own : rider->game_object()->GetComponentsInChildren<engine::Collider2D>(true)) {
        EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(own, part)) << own->name();
    }
    // ... and a contact reported all the same (as a fast piece in the same step) scores nothing.
    rider->impact_completed = true;
    const float score = rider->get_score, bones = rider->break_bone_score;
    // No real hit time is negative, so any contact that gets as far as noting its time will show.
    rider->bone_impact_time = -1;
    game::Bone* head = rider->head->GetComponent<game::Bone>();
    // Fast enough that only the part's owner, not a low speed, can be the reason that nothing is
    // scored.
    rider->head->GetComponent<engine::Rigidbody2D>()->set_velocity(engine::Vec2(100, 0));
    // Calls the head's handler directly, because the ignored pair would never produce this contact
    // through the physics.
    head->Collision(part->transform(), engine::Vec2(1, 1));
    EXPECT_EQ(rider->get_score, score);
    EXPECT_EQ(rider->break_bone_score, bones);
    EXPECT_EQ(rider->bone_impact_time, -1) << "not even a light hit";
}

INSTANTIATE_TEST_SUITE_P(Table, OwnVehicleTest, testing::ValuesIn(kOwnCases),
                         [](const testing::TestParamInfo<OwnCase>& info) {
                             // Names each run after its row, such as BikeRootAfterTheCrash, where
                             // the default would be a bare index.
                             return info.param.name;
                         });

}  // namespace
