/*
 * Sets off bombs, missiles, meteors and the camera shake of an explosion, and checks when they go
 * off and what they do to nearby bodies. Tests spawn a template, adjust its fields before the
 * frames that use them, then trigger it by timer, contact or direct call. Results are read from
 * the effect object, body velocities and counts of played sounds. A bomb is destroyed by its
 * blast, so its effect is fetched from par beforehand and the bomb is watched through a Ref. The
 * launch flag on the hud and the static StickVehicle instance are shared switches that arm or
 * restrain these hazards.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collision_2d.h"
#include "engine/time/time.h"
#include "game/data/comfort_settings.h"
#include "game/data/vehicle.h"
#include "engine/render/camera.h"
#include "game/hazards/bomb.h"
#include "game/hazards/bomb_reactive_force.h"
#include "game/hazards/camera_shake.h"
#include "game/hazards/meteorit.h"
#include "game/hazards/meteorit_control.h"
#include "game/hazards/missing_home.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/a_sound.h"
#include "game/run/camera_follow.h"
#include "game/screens/level_popup.h"
#include "tests/game/hazards/arrow_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Bomb;
using game::BombReactiveForce;
using game::Meteorit;
using game::MeteoritControl;
using game::MissingHome;

class ExplosivesTest : public hazards_test::ArrowTest {
public:
    template <class T>
    T* SpawnAt(const std::string& path, Vec2 position) {
        engine::GameObject* go = Spawn(path);
        go->transform()->set_position(Vec3(position, 0));
        return go->GetComponent<T>();
    }
    /// A stand-in for the home-screen demo's vehicle pairing.
    void DemoPairing() {
        engine::GameObject* g = world().CreateGameObject("demo_pairing");
        auto* pairing = g->AddComponent<game::StickVehicle>();
        pairing->is_home_intro = true;
        // Replaces whatever pairing was current, so the demo stays in force for the rest of the
        // test.
        game::StickVehicle::instance = pairing;
    }
    Vec2 root() { return Planar(figure().transform()->position()); }
};

// ---- Reactive bomb ----

struct TimerCase {
    const char* name;
    bool launch;
    bool demo;
    float time_scale;
    bool want_blast;
};

class BombTimerTest : public ExplosivesTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(BombTimerTest, GoesOffLifeTimeRealSecondsAfterTheLaunchNotAfterCreation) {
    const TimerCase& c = GetParam();
    LoadSandbox();
    // A Ref turns false once the bomb is destroyed, which is how the blast is detected below.
    engine::Ref<BombReactiveForce> bomb =
        SpawnAt<BombReactiveForce>("templates/hazards/bomb_reactive.json", root() + Vec2(-20, -4));
    // Taken now because par cannot be reached through the bomb after the blast.
    engine::Ref<engine::GameObject> effect = bomb->par;
    RealSeconds(3);  // waiting for the launch (or the demo): the timer has not started
    ASSERT_TRUE(bomb);
    if (c.launch) hud().started = true;
    if (c.demo) DemoPairing();
    engine::Time::set_time_scale(c.time_scale);
    // Measured in unscaled time, since the slow-motion case halves the scaled clock.
    const float armed_at = engine::Time::unscaled_time();
    // The final check implies a life_time of 5 seconds: waits of 4.95 and 0.1 make 5.05. In the
    // half-speed case only about 2.5 scaled seconds have passed by then, so a timer on the scaled
    // clock would be late.
    RealSeconds(bomb->life_time - 0.05);
    EXPECT_TRUE(bomb) << "not yet";
    RealSeconds(0.1);
    EXPECT_EQ(!bomb, c.want_blast);
    EXPECT_EQ(effect->active_self(), c.want_blast);
    if (c.want_blast) {
        // The effect has left the bomb for the shared pool object, so it outlives the bomb's
        // destruction.
        EXPECT_EQ(effect->transform()->parent(), game::UIController::instace->pool.get());
    }
    EXPECT_NEAR(engine::Time::unscaled_time() - armed_at, 5.05, 0.02);
}

const TimerCase kTimerCases[] = {
    {"AfterLaunch", true, false, 1, true},
    {"AfterLaunchInSlowMotion", true, false, 0.5f, true},
    {"InTheHomeDemo", false, true, 1, true},
    {"NeverLaunched", false, false, 1, false},
};
INSTANTIATE_TEST_SUITE_P(Bomb, BombTimerTest, testing::ValuesIn(kTimerCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
    const char* name;
    Vec2 own;
    Vec2 other;  // the other body's velocity; NaN x: the other has no body
    bool demo;
    bool want_blast;
};

class BombHitTest : public ExplosivesTest, public testing::WithParamInterface<HitCase> {};

TEST_P(BombHitTest, ExplodesOnlyAboveForceCanBreakAndNeverInTheDemo) {
    const HitCase& c = GetParam();
    LoadSandbox();
    BombReactiveForce* bomb =
        SpawnAt<BombReactiveForce>("templates/hazards/bomb_reactive.json", Vec2(0, 60));
    bomb->force_can_break = 15;
    if (c.demo) DemoPairing();
    // Placed 20 units from the bomb so that the two do not really touch; the contact is built by
    // hand below.
    engine::GameObject* other = Box("hitter", Vec2(20, 60), Vec2(1, 1), "Untagged", "MapObject", false);
    auto* other_body = other->AddComponent<engine::Rigidbody2D>();
    Frames(1);
    // Velocities are set after the frame and the handler is called straight away, so no physics
    // step can alter the exact speeds under test.
    bomb->GetComponent<engine::Rigidbody2D>()->set_velocity(c.own);
    engine::Collision2D hit;
    hit.collider = other->GetComponent<engine::Collider2D>();
    hit.transform = other->transform();
    hit.game_object = other;
    // The box does have a body in this test. Leaving hit.rigidbody unset is what presents it to
    // the bomb as having none.
    if (!std::isnan(c.other.x)) {
        other_body->set_velocity(c.other);
        hit.rigidbody = other_body;
    }
    bomb->OnCollisionEnter2D(hit);
    EXPECT_EQ(bomb->exploded(), c.want_blast);
}

// NaN equals nothing, itself included, so the test looks for it with std::isnan and not with a
// comparison. It must stay above the table, because variables in one source file are initialized
// in order.
const float kNoBody = std::nanf("");
// The limit itself does not set the bomb off: 15 holds and 15.01 explodes. With two bodies the
// relative velocity counts, so 20 against 5 gives 15 and holds, while 10 against -6 gives 16 and
// explodes.
const HitCase kHitCases[] = {
    {"ExactlyForceCanBreak", Vec2(15, 0), Vec2(kNoBody, 0), false, false},
    {"JustAbove", Vec2(15.01f, 0), Vec2(kNoBody, 0), false, true},
    {"RelativeExactly", Vec2(20, 0), Vec2(5, 0), false, false},
    {"RelativeAbove", Vec2(10, 0), Vec2(-6, 0), false, true},
    {"BodyAtRestUsesOwnSpeed", Vec2(0, -16), Vec2(0, 0), false, true},
    {"HardHitInTheDemo", Vec2(80, 0), Vec2(kNoBody, 0), true, false},
};
INSTANTIATE_TEST_SUITE_P(Bomb, BombHitTest, testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosivesTest, TheBlastPushIsTheSameAtThirtySixtyAndOneHundredTwentyFramesPerSecond) {
    std::vector<float> speeds;
    for (double fps : {30.0, 60.0, 120.0}) {
        // The fixture is already set up when the test body starts, so each rate first tears it
        // down and then builds a fresh world. The loop ends with the fixture set up, as the
        // framework's own final TearDown expects.
        TearDown();
        SetUp();
        LoadSandbox();
        BombReactiveForce* bomb =
            SpawnAt<BombReactiveForce>("templates/hazards/bomb_reactive.json", Vec2(0, 60));
        bomb->GetComponent<engine::Rigidbody2D>()->set_gravity_scale(0);
        // The crate sits 3 units right of the bomb and 4 above it, which gives the 3 to 4 ratio
        // expected of its velocity.
        engine::GameObject* crate = Box("crate", Vec2(3, 64), Vec2(1, 1), "Untagged", "MapObject", false);
        auto* body = crate->AddComponent<engine::Rigidbody2D>();
        body->set_gravity_scale(0);
        // Several frames at the new rate let the engine's delta time settle before the blast reads
        // it; the next line confirms that it did.
        engine().RunFrames(10, 1.0 / fps);
        ASSERT_NEAR(engine::Time::unscaled_delta_time(), 1.0 / fps, 1e-4);
        bomb->bomb();
        // Read before another step runs. With gravity off on both bodies, this velocity comes from
        // the blast alone.
        const Vec2 v = body->velocity();
        speeds.push_back(glm::length(v));
        EXPECT_NEAR(v.x / v.y, 3.0f / 4.0f, 1e-3f) << "away from the bomb";
    }
    // The push the blast gives at 60 frames per second, at every rate.
    const float want = 2400.0f / 60.0f;
    for (float s : speeds) EXPECT_NEAR(s, want, want * 0.01f);
}

TEST_F(ExplosivesTest, ABlastOverTheRiderAndTheVehicleIsAVehicleCrash) {
    const std::string path =
        "templates/vehicles/" + engine::EnumNames<game::vehicle>().NameOf(1) + ".json";
    engine::GameObject* root = Spawn(path);
    root->transform()->set_position(Vec3(0, 60, 0));
    auto* pairing = root->GetComponent<game::StickVehicle>();
    Frames(2);
    game::Vehicle* ride = pairing->vehicle.get();
    game::Stickman* rider = pairing->stickman.get();
    ASSERT_TRUE(ride && rider);
    rider->ActiveCollider();  // a rider whose segments take part in the physics
    // One unit above the vehicle, close enough for the blast to take in both the vehicle and its
    // rider.
    const Vec3 at = ride->transform()->position() + Vec3(0, 1, 0);
    BombReactiveForce* bomb = SpawnAt<BombReactiveForce>("templates/hazards/bomb_reactive.json", Vec2(at));
    bomb->GetComponent<engine::Rigidbody2D>()->set_gravity_scale(0);
    Frames(1);
    // Read right before the blast, because the impact positions are compared for exact equality
    // and the bomb may have moved during the frame.
    const Vec3 blast = bomb->transform()->position();
    bomb->bomb();
    EXPECT_TRUE(rider->impacted);
    EXPECT_TRUE(ride->impacted);
    EXPECT_EQ(rider->impact_pos, blast);
    EXPECT_EQ(ride->impact_pos, blast);
    // The blast itself just marks the rider and the vehicle as impacted. The pairing acts on those
    // marks during the next frame.
    Frames(1);
    EXPECT_TRUE(pairing->completed) << "the pairing took it as a crash";
    EXPECT_TRUE(ride->impact_completed) << "the vehicle broke up";
}

TEST_F(ExplosivesTest, SpawningALevelClearsLiveReactiveBombs) {
    LoadSandbox();
    engine::Ref<BombReactiveForce> bomb =
        SpawnAt<BombReactiveForce>("templates/hazards/bomb_reactive.json", Vec2(0, 60));
    Frames(1);
    game::UIController::instace->LevelPopup->SpawnLevel();
    Frames(1);
    EXPECT_FALSE(bomb);
}

// ---- Timed bomb ----

struct TimedCase {
    const char* name;
    float distance;
    bool want_sound;
};

class TimedBombTest : public ExplosivesTest, public testing::WithParamInterface<TimedCase> {};

TEST_P(TimedBombTest, ExplodesAfterItsFuseSilentlyWhenFarFromTheFigure) {
    const TimedCase& c = GetParam();
    LoadSandbox();
    engine::Ref<Bomb> bomb = SpawnAt<Bomb>("templates/hazards/bomb_timed.json", root() + Vec2(c.distance, 0));
    engine::Ref<engine::GameObject> effect = bomb->par;
    auto* sound = effect->GetComponent<game::ASound>();
    Frames(2);
    // Plays gives a running count, so the test compares it with this starting value.
    const int booms = Plays("boom");
    bomb->BombAfter();
    RealSeconds(bomb->duration - 0.05);
    EXPECT_TRUE(bomb);
    RealSeconds(0.1);
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(effect->active_self());
    // Beyond the limit the effect still shows, but its sound is switched off.
    EXPECT_EQ(sound->play_on_awake, c.want_sound);
    EXPECT_EQ(Plays("boom") - booms, c.want_sound ? 1 : 0);
}

// The cases bracket a hearing distance of 10 units: 9.9 is heard and 10.5 is silent.
const TimedCase kTimedCases[] = {
    {"Near", 6, true},
    {"JustWithinTen", 9.9f, true},
    {"BeyondTen", 10.5f, false},
};
INSTANTIATE_TEST_SUITE_P(Bomb, TimedBombTest, testing::ValuesIn(kTimedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosivesTest, ATimedBombThatLeavesTheViewIsPutOutWithoutExploding) {
    LoadSandbox();
    engine::Ref<Bomb> bomb = SpawnAt<Bomb>("templates/hazards/bomb_timed.json", root() + Vec2(4, 0));
    engine::Ref<engine::GameObject> effect = bomb->par;
    Frames(2);
    bomb->BombAfter();
    // The fuse is already burning when the bomb is moved 400 units away, far outside the view.
    bomb->transform()->set_position(Vec3(root() + Vec2(400, 0), 0));
    Frames(2);
    EXPECT_FALSE(bomb);
    RealSeconds(3);
    // The effect may have been destroyed along with the bomb or merely left inactive; either one
    // counts as no blast.
    EXPECT_FALSE(effect && effect->active_self()) << "no blast";
}

TEST_F(ExplosivesTest, ATimedBombOnASegmentKicksItAndOneOnAnotherBodyShowsNothing) {
    LoadSandbox();
    // Frees the figure's bodies, since a kinematic head would not react to the push.
    figure().UnKinematic();
    engine::Transform* segment = head();
    // Half a unit to the left of the head, so that the kick points along +x, the axis measured
    // below.
    Bomb* on_bone = SpawnAt<Bomb>("templates/hazards/bomb_timed.json", Planar(segment->position()) + Vec2(-0.5f, 0));
    // Passing true keeps the world position while changing the parent. The parent then decides
    // what the bomb does: a bone is kicked and the effect shows, another body gets no effect.
    on_bone->transform()->SetParent(segment, true);
    engine::Ref<engine::GameObject> bone_effect = on_bone->par;
    engine::GameObject* crate = Box("crate", root() + Vec2(6, 0), Vec2(1, 1), "Untagged", "MapObject", false);
    crate->AddComponent<engine::Rigidbody2D>()->set_gravity_scale(0);
    engine::Ref<Bomb> on_crate = SpawnAt<Bomb>("templates/hazards/bomb_timed.json", root() + Vec2(6, 0.5f));
    on_crate->transform()->SetParent(crate->transform(), true);
    engine::Ref<engine::GameObject> crate_effect = on_crate->par;
    Frames(1);
    on_bone->duration = on_crate->duration = 0.1f;
    on_bone->speed_impact_bone = 2000;
    on_bone->BombAfter();
    on_crate->BombAfter();
    const float before = body(segment).velocity().x;
    // Twelve frames are 0.2 seconds, twice the shortened fuse.
    Frames(12);
    EXPECT_TRUE(bone_effect->active_self());
    // PushBone's force over one step would give a free head 0.5 x 2000 / 5 x 0.02 = 4 units/s;
    // the neck shares it with the body.
    EXPECT_GT(body(segment).velocity().x - before, 1.0f) << "kicked away from the bomb";
    EXPECT_FALSE(on_crate) << "the crate's bomb went off";
    EXPECT_FALSE(crate_effect && crate_effect->active_self()) << "without an effect";
}

// ---- Missiles ----

struct MissileCase {
    const char* name;
    const char* path;
    bool launcher;
};

class MissileTest : public ExplosivesTest, public testing::WithParamInterface<MissileCase> {};

TEST_P(MissileTest, ReactsToItsFirstSegmentOnly) {
    const MissileCase& c = GetParam();
    LoadSandbox();
    // Two segments side by side across its path, met in the same step.
    const Vec2 start = root() + Vec2(-30, 0);
    engine::GameObject* a = Segment("segment_a", start + Vec2(8, 0.3f));
    engine::GameObject* b = Segment("segment_b", start + Vec2(8.3f, -0.3f));
    // Thirty units from the figure is inside the 40 at which a missile starts to fly.
    MissingHome* missile = SpawnAt<MissingHome>(c.path, start);
    engine::Ref<engine::GameObject> effect = missile->par->game_object();
    // Kept from before the contact, to tell whether the speed-up was applied once or twice.
    const float speed = missile->speed;
    const int slowmotions = Plays("slowmotion");
    Frames(2);
    ASSERT_TRUE(FramesUntil([&] { return missile->completed(); }, 60));
    const engine::Transform* held = missile->transform()->parent();
    if (c.launcher) {
        EXPECT_TRUE(held == a->transform() || held == b->transform()) << "latched onto a segment";
        // A second latch in the same step would multiply the speed by the factor again.
        EXPECT_FLOAT_EQ(missile->speed, speed * MissingHome::kLatchSpeedUp) << "sped up once";
        const Vec2 was = Planar(held->position());
        const float latched_at = engine::Time::time();
        // A latched missile flies on for about 5 seconds, so it is checked at 4.9, when it must
        // still be active, and at 5.1, when it must be gone.
        FramesUntil([&] { return engine::Time::time() >= latched_at + 4.9f; }, 400);
        EXPECT_TRUE(missile->game_object()->active_self()) << "still flying";
        EXPECT_GT(glm::distance(Planar(held->position()), was), 5.0f) << "dragging the segment";
        FramesUntil([&] { return engine::Time::time() >= latched_at + 5.1f; }, 20);
    } else {
        Frames(2);
    }
    EXPECT_FALSE(missile->game_object()->active_self());
    EXPECT_TRUE(effect->active_self());
    // Two more seconds give a second blast time to show up in the count.
    Frames(120);
    EXPECT_EQ(Plays("slowmotion") - slowmotions, 1) << "one missile, one blast";
    EXPECT_FLOAT_EQ(missile->speed, c.launcher ? speed * MissingHome::kLatchSpeedUp : speed);
}

const MissileCase kMissileCases[] = {
    {"Homing", "templates/hazards/missile.json", false},
    {"Launcher", "templates/hazards/missile_launcher.json", true},
};
INSTANTIATE_TEST_SUITE_P(Missile, MissileTest, testing::ValuesIn(kMissileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosivesTest, AMissileHangsUntilTheFigureIsWithinFortyUnits) {
    LoadSandbox();
    MissingHome* far = SpawnAt<MissingHome>("templates/hazards/missile.json", root() + Vec2(-41, 0));
    // An offset of (-36, 10) is about 37.4 units long, inside the 40-unit limit, while the other
    // missile hangs at 41. Starting above the figure makes the turn downward visible.
    MissingHome* near = SpawnAt<MissingHome>("templates/hazards/missile.json", root() + Vec2(-36, 10));
    Frames(30);
    EXPECT_NEAR(far->transform()->position().x, root().x - 41, 1e-3f);
    EXPECT_GT(near->transform()->position().x, root().x - 36 + 5) << "flying along its right axis";
    EXPECT_LT(near->transform()->right().y, -0.05f) << "turning down toward the figure";
}

// ---- Meteors ----

struct RowCase {
    const char* name;
    float count;
    float range;
    std::vector<float> want_offsets;
};

class MeteorRowTest : public ExplosivesTest, public testing::WithParamInterface<RowCase> {};

TEST_P(MeteorRowTest, DropsAnEvenRowFromTheLeftEdge) {
    const RowCase& c = GetParam();
    LoadSandbox();
    MeteoritControl* shower = SpawnAt<MeteoritControl>("templates/hazards/meteor_shower.json", Vec2(0, 80));
    shower->count = c.count;
    shower->range = c.range;
    // With no delay and no rate, the whole row is out within the 20 frames below. The fields are
    // set before the first frame, so the shower starts with them.
    shower->delay = 0;
    shower->rate = 0;
    shower->scale = 0.5f;  // small enough that neighbours in the row never touch
    Frames(20);
    std::vector<float> offsets;
    for (Meteorit* meteor : engine::FindObjectsOfType<Meteorit>()) {
        offsets.push_back(meteor->transform()->position().x);
        EXPECT_EQ(meteor->pool(), shower);
        EXPECT_NEAR(meteor->transform()->position().y, 80, 1e-3f) << "hanging until the launch";
        EXPECT_EQ(meteor->transform()->local_scale(), Vec3(0.5f));
    }
    // The search promises no order, so the positions are sorted before they are compared with the
    // table.
    std::sort(offsets.begin(), offsets.end());
    ASSERT_EQ(offsets.size(), c.want_offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.want_offsets[i], 1e-4f);
}

// Spacing is range divided by count, starting at minus half the range. Four over 8 gives steps of
// 2 from -4 and leaves the right edge at 4 empty. A count of 2.5 over 5 also gives steps of 2, and
// the indices 0, 1 and 2 lie below 2.5, so three meteors drop.
const RowCase kRowCases[] = {
    {"FourOverEight", 4, 8, {-4, -2, 0, 2}},
    {"TwoAndAHalfDropsThree", 2.5f, 5, {-2.5f, -0.5f, 1.5f}},
    {"None", 0, 8, {}},
};
INSTANTIATE_TEST_SUITE_P(Meteor, MeteorRowTest, testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosivesTest, AMeteorFallsAfterTheLaunchAndBurstsBackIntoItsShowerOrForGood) {
    LoadSandbox();
    const Vec2 over_tower = root() + Vec2(-20, 20);
    Meteorit* placed = SpawnAt<Meteorit>("templates/hazards/meteor.json", over_tower);
    engine::Ref<engine::GameObject> placed_burst = placed->par;
    // Ten units to the left of the placed meteor, so that the two fall side by side without
    // touching.
    MeteoritControl* shower = SpawnAt<MeteoritControl>("templates/hazards/meteor_shower.json", over_tower + Vec2(-10, 0));
    shower->count = 1;
    shower->range = 2;
    shower->delay = 0;
    Frames(30);
    EXPECT_NEAR(placed->transform()->position().y, over_tower.y, 1e-3f);
    // Taken while the shower's single meteor is out and hanging, so its return must raise the
    // count by one.
    const std::size_t idle = shower->idle_count();
    hud().started = true;
    Frames(3);
    EXPECT_NEAR(placed->rig()->velocity().y, -Meteorit::kFallSpeed, 3.0f);
    Frames(40);
    EXPECT_FALSE(placed->game_object()->active_self()) << "burst on the tower";
    EXPECT_TRUE(placed_burst->active_self());
    // With no pool to go back to, this meteor is just switched off after its burst.
    EXPECT_EQ(placed->pool(), nullptr) << "a placed meteor is spent";
    EXPECT_EQ(shower->idle_count(), idle + 1) << "the shower's meteor came back";
}

}  // namespace

namespace {

class CameraShakeTest : public ExplosivesTest, public testing::WithParamInterface<bool> {};

TEST_P(CameraShakeTest, AnExplosionShakesTheCameraBrieflyUnlessCameraMotionIsOff) {
    const bool motion = GetParam();
    LoadSandbox();
    game::ComfortSettings::set_camera_motion(motion);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    // The follow script moves the camera as well, which would spoil the comparison with the
    // resting position.
    if (auto* follow = camera->GetComponent<game::CameraFollow>()) follow->set_enabled(false);
    Frames(2);
    const Vec3 rest = camera->transform()->position();
    engine::GameObject* blast = Spawn("templates/effects/explosion.json");
    auto* shake = blast->GetComponent<game::CameraShake>();
    float furthest = 0;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        // Keeps the largest distance over twelve frames, since a single frame of the shake may
        // happen to fall close to rest.
        furthest = std::max(furthest, glm::distance(camera->transform()->position(), rest));
    }
    if (motion) {
        EXPECT_GT(furthest, 0.1f);
        EXPECT_LE(furthest, shake->amplitude * 1.5f);
    } else {
        // Compared exactly: with camera motion off, the camera must not move at all.
        EXPECT_EQ(furthest, 0.0f);
    }
    // The twelve frames above have already used part of the shake, so waiting its full duration
    // again is certain to outlast it. The camera must then be back where it began.
    RealSeconds(shake->duration);
    EXPECT_LT(glm::distance(camera->transform()->position(), rest), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Explosion, CameraShakeTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "MotionOn" : "MotionOff"; });

}  // namespace
