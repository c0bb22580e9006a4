/*
 * Flies arrows built from templates through the run sandbox and checks where they end up: stuck in
 * a segment, stopped at a wall, hidden and returned to a pool, or switched off outside the view. A
 * test places the arrow and its obstacles, runs a frame, then fires with Fire (straight),
 * FireRaycast (a ray decides whether to aim) or FireExactly (a given segment). It then steps
 * frames until a condition holds or a limit is reached. The completed flag together with the
 * arrow's parent tells a hit on a segment from a stop elsewhere.
 */
#include "game/hazards/arrow.h"

#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/framework/pool_object.h"
#include "tests/game/hazards/arrow_test_support.h"
#include "tests/game/hazards/vehicle_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Arrow;
using hazards_test::ArrowTest;

// The completed flag is also set when an arrow stops at a wall, so the parent's tag is needed to
// prove that it hit a segment.
bool StuckInASegment(const Arrow* arrow) {
    const engine::Transform* parent = arrow->transform()->parent();
    return arrow->completed && parent && parent->game_object()->CompareTag("bone");
}

// ---- Choosing and flying a shot ----

struct ShotCase {
    const char* name;
    bool ground_in_the_way;
    bool want_aimed;
};

class ShotChoiceTest : public ArrowTest, public testing::WithParamInterface<ShotCase> {};

TEST_P(ShotChoiceTest, AimsOnlyWhenTheRayMeetsASegmentFirst) {
    const ShotCase& c = GetParam();
    LoadSandbox();
    const Vec2 head_at = Planar(head()->position());
    Arrow* arrow = ArrowAt(head_at - Vec2(20, 0));
    // The rock stands halfway between the arrow and the head, so the ray meets ground before it
    // can meet a segment.
    if (c.ground_in_the_way) Box("rock", head_at - Vec2(10, 0), Vec2(0.4f, 4), "ground", "ground", false);
    Frames(1);

    EXPECT_EQ(arrow->FireRaycast(nullptr, Vec2(1, 0), 60), c.want_aimed);
    EXPECT_EQ(arrow->target_exactly && arrow->target_exactly->CompareTag("bone"), c.want_aimed);
    // A false result from FireRaycast still means a shot: the arrow flies straight on and
    // completes at the rock.
    ASSERT_TRUE(FramesUntil([&] { return arrow->completed; }, 120));
    if (c.want_aimed) {
        EXPECT_TRUE(StuckInASegment(arrow));
        EXPECT_LT(glm::distance(Planar(arrow->transform()->position()), head_at), 2.0f);
    } else {
        EXPECT_FALSE(StuckInASegment(arrow));
        // The rock spans head_at.x - 10.2 to head_at.x - 9.8, so the limit leaves 0.8 units beyond
        // its far side.
        EXPECT_LT(arrow->transform()->position().x, head_at.x - 9);  // stopped at the rock
    }
}

const ShotCase kShotCases[] = {
    {"ClearView", false, true},
    {"GroundFirst", true, false},
};
INSTANTIATE_TEST_SUITE_P(Arrow, ShotChoiceTest, testing::ValuesIn(kShotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowTest, AStraightShotFliesThroughTheFigureWithoutTouchingIt) {
    LoadSandbox();
    const Vec2 head_at = Planar(head()->position());
    Arrow* arrow = ArrowAt(head_at - Vec2(20, 0));
    Frames(1);
    arrow->Fire(nullptr, Vec2(1, 0), 60);
    // Sixty frames are one second. At 60 units per second that is ample for the 30 units from the
    // start to the position checked below.
    Frames(60);
    EXPECT_FALSE(arrow->completed);
    EXPECT_FALSE(arrow->par_collision->active_self()) << "no hit was processed";
    EXPECT_GT(arrow->transform()->position().x, head_at.x + 10);
    EXPECT_NEAR(arrow->transform()->position().y, head_at.y, 0.01f);
    EXPECT_NEAR(arrow->rig->velocity().x, 60, 0.01f);
}

TEST_F(ArrowTest, AnAimedArrowHomesThroughATriggerShowingItsHitAndInvokingOnAttachEachTime) {
    LoadSandbox();
    const Vec2 head_at = Planar(head()->position());
    Arrow* arrow = ArrowAt(head_at - Vec2(24, 0));
    Box("smoke", head_at - Vec2(12, 0), Vec2(2, 6), "Untagged", "Default", true);
    int attached = 0;
    arrow->onAttach.AddListener([&] { ++attached; });
    Frames(1);
    ASSERT_TRUE(arrow->FireRaycast(nullptr, Vec2(1, 0), 40));

    // The trigger ends at head_at.x - 11, so at -8 the arrow has passed through it but has not yet
    // reached the head.
    ASSERT_TRUE(FramesUntil([&] { return arrow->transform()->position().x > head_at.x - 8; }, 120));
    EXPECT_TRUE(arrow->par_collision->active_self());
    EXPECT_GE(attached, 2) << "the trigger's enter and its stays each count";
    EXPECT_FALSE(arrow->completed);
    ASSERT_TRUE(arrow->target_exactly);
    EXPECT_TRUE(arrow->target_exactly->CompareTag("bone"));
    // Counted after the trigger is behind the arrow, so that the segment hit must add exactly one
    // more call.
    const int in_trigger = attached;

    ASSERT_TRUE(FramesUntil([&] { return arrow->completed; }, 60));
    EXPECT_TRUE(StuckInASegment(arrow));
    EXPECT_EQ(attached, in_trigger + 1);
}

TEST_F(ArrowTest, AnAttachedArrowFollowsItsSegmentForTheRestOfTheRun) {
    LoadSandbox();
    const Vec2 head_at = Planar(head()->position());
    Arrow* arrow = ArrowAt(head_at + Vec2(-15, 3));
    Frames(1);
    arrow->FireExactly(nullptr, head(), Vec2(0.2f, 0.1f), 50);
    ASSERT_TRUE(FramesUntil([&] { return arrow->completed; }, 120));
    engine::Transform* segment = arrow->transform()->parent();
    ASSERT_TRUE(segment);
    // The pose is stored in the segment's own space. However the segment tumbles, transforming
    // this point back gives the place where the arrow should be.
    const Vec3 local = segment->InverseTransformPoint(arrow->transform()->position());
    const float local_turn = arrow->transform()->local_euler_angles().z;

    figure().UnKinematic();  // the figure tumbles off its tower, given a shove
    for (auto* body : figure().game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        body->set_velocity(Vec2(6, 2));
    }
    for (int second = 0; second < 4; ++second) {
        Frames(60);
        const Vec3 want = segment->TransformPoint(local);
        EXPECT_LT(glm::distance(Planar(arrow->transform()->position()), Planar(want)), 0.05f)
            << "after " << second + 1 << " s";
        EXPECT_NEAR(arrow->transform()->local_euler_angles().z, local_turn, 0.01f);
        EXPECT_EQ(arrow->transform()->parent(), segment);
    }
    // Guards against an empty pass: had the segment stayed still, an arrow that did not follow it
    // would have met the checks above too.
    EXPECT_GT(glm::distance(Planar(segment->position()), head_at), 2.0f) << "the segment moved";
}

// ---- A recycled arrow ----

TEST_F(ArrowTest, ARecycledArrowForgetsTheAimOfItsLastFlight) {
    LoadSandbox();
    const Vec2 head_at = Planar(head()->position());
    Arrow* arrow = ArrowAt(head_at - Vec2(20, 0));
    Frames(1);
    arrow->FireExactly(nullptr, head(), Vec2(0), 40);
    // Two frames at 40 units per second cover little more than one unit, so the arrow is recycled
    // in mid-flight with its aim still set.
    Frames(2);
    // Back in a pool, then fired again straight up from elsewhere.
    arrow->game_object()->SetActive(false);
    arrow->transform()->set_position(Vec3(head_at - Vec2(20, 0), 0));
    arrow->game_object()->SetActive(true);
    arrow->Fire(nullptr, Vec2(0, 1), 40);
    EXPECT_FALSE(arrow->target_exactly);
    // Half a second at 40 units per second is a climb of about 20 units, against the 15 asked for
    // below.
    Frames(30);
    EXPECT_NEAR(arrow->transform()->position().x, head_at.x - 20, 0.01f) << "it did not home";
    EXPECT_GT(arrow->transform()->position().y, head_at.y + 15);
}

TEST_F(ArrowTest, ARecycledStraightArrowCanHitTheFigureWhenFiredAimed) {
    LoadSandbox();
    const Vec2 head_at = Planar(head()->position());
    Arrow* arrow = ArrowAt(head_at + Vec2(-20, 10));
    Frames(1);
    arrow->Fire(nullptr, Vec2(0, 1), 40);  // the figure ignores it now
    Frames(2);
    arrow->game_object()->SetActive(false);
    arrow->transform()->set_position(Vec3(head_at - Vec2(20, 0), 0));
    arrow->game_object()->SetActive(true);
    // The aimed shot has to undo the ignoring set up by the straight one; otherwise the arrow
    // would pass through the figure and not complete there.
    ASSERT_TRUE(arrow->FireRaycast(nullptr, Vec2(1, 0), 40));
    ASSERT_TRUE(FramesUntil([&] { return arrow->completed; }, 120));
    EXPECT_TRUE(StuckInASegment(arrow));
}

// ---- Vanishing, hanging, leaving the screen ----

TEST_F(ArrowTest, AVanishingArrowHidesAndGoesBackToItsPoolOneGameSecondAfterItsHit) {
    LoadSandbox();
    const Vec2 head_at = Planar(head()->position());
    engine::GameObject* spawner = world().CreateGameObject("spawner");
    auto* pool = spawner->AddComponent<game::PoolObject>();
    // The pool builds its objects from this template, so it is set before the first Get.
    pool->spawn_template = engine::AssetRef<engine::Prefab>(
        "templates/hazards/arrow_vanish.json",
        engine::Assets::Load<engine::Prefab>("templates/hazards/arrow_vanish.json"));
    engine::GameObject* go = pool->Get();
    go->transform()->set_position(Vec3(head_at + Vec2(-20, 6), 0));
    Arrow* arrow = go->GetComponent<Arrow>();
    Box("wall", head_at + Vec2(-10, 6), Vec2(0.4f, 3), "ground", "ground", false);
    Frames(1);
    arrow->Fire(pool, Vec2(1, 0), 60);
    auto* sprite = go->GetComponent<engine::SpriteRenderer>();
    auto* col = go->GetComponent<engine::Collider2D>();
    // The sprite being switched off marks the moment of the hit, from which the one-second delay
    // is measured.
    ASSERT_TRUE(FramesUntil([&] { return !sprite->enabled(); }, 60));
    const float hit_at = engine::Time::time();
    EXPECT_FALSE(col->enabled());
    EXPECT_TRUE(arrow->par_collision->active_self());
    // A vanishing arrow does not count as completed, so the test has to watch the sprite and the
    // active flag instead.
    EXPECT_FALSE(arrow->completed);

    // Stops 0.05 seconds short of the delay to show that the arrow is still out of the pool, then
    // allows ten frames for the return.
    FramesUntil([&] { return engine::Time::time() >= hit_at + 0.95f; }, 120);
    EXPECT_TRUE(go->active_self());
    EXPECT_EQ(pool->idle_count(), 0u);
    FramesUntil([&] { return !go->active_self(); }, 10);
    EXPECT_NEAR(engine::Time::time(), hit_at + 1, 0.05f);
    EXPECT_EQ(pool->idle_count(), 1u) << "handed back once";
    // Both were switched off at the hit and must be back on by now, or the next flight from the
    // pool would be invisible and touch nothing.
    EXPECT_TRUE(sprite->enabled());
    EXPECT_TRUE(col->enabled());
    // With one idle object in the pool, Get has to hand out this same arrow again.
    EXPECT_EQ(pool->Get(), go);
}

struct AutoFireCase {
    const char* name;
    bool launched;
    float distance;
    bool want_fired;
};

class AutoFireTest : public ArrowTest, public testing::WithParamInterface<AutoFireCase> {};

TEST_P(AutoFireTest, ALevelPlacedArrowFiresOnlyAfterTheLaunchWithTheFigureNear) {
    const AutoFireCase& c = GetParam();
    LoadSandbox();
    const Vec2 root = Planar(figure().transform()->position());
    // The factors 0.6 and 0.8 form a 3-4-5 triangle, so the offset's length equals c.distance: for
    // 10 it is (-6, 8), which is 10 units away.
    const Vec2 place = root + Vec2(-c.distance * 0.6f, c.distance * 0.8f);
    Arrow* arrow = ArrowAt(place, "templates/hazards/arrow_auto.json");
    hud().started = c.launched;
    Frames(90);
    // The arrow clears auto_fire when it fires, so a false value here means that it was launched.
    EXPECT_EQ(!arrow->auto_fire, c.want_fired);
    if (c.want_fired) {
        EXPECT_GT(arrow->transform()->position().x, place.x + 10);
        EXPECT_NEAR(arrow->transform()->position().y, place.y, 0.01f);
        EXPECT_NEAR(arrow->rig->velocity().x, Arrow::kAutoFireSpeed, 0.01f);
    } else {
        // It hangs where it was put.
        EXPECT_NEAR(arrow->transform()->position().x, place.x, 1e-4f);
        EXPECT_NEAR(arrow->transform()->position().y, place.y, 1e-4f);
    }
}

// The two far cases bracket a limit of 50 units: 49.5 fires and 50.5 does not. The first case
// shows that being near is not enough before the launch.
const AutoFireCase kAutoFireCases[] = {
    {"NearBeforeLaunch", false, 10, false},
    {"NearAfterLaunch", true, 10, true},
    {"JustInside", true, 49.5f, true},
    {"FarAfterLaunch", true, 50.5f, false},
};
INSTANTIATE_TEST_SUITE_P(Arrow, AutoFireTest, testing::ValuesIn(kAutoFireCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowTest, AnArrowThatLeavesTheViewIsDeactivatedNotPooled) {
    LoadSandbox();
    engine::GameObject* spawner = world().CreateGameObject("spawner");
    auto* pool = spawner->AddComponent<game::PoolObject>();
    const Vec2 head_at = Planar(head()->position());
    Arrow* arrow = ArrowAt(head_at + Vec2(-5, 4));
    Frames(2);
    arrow->Fire(pool, Vec2(-1, 0), 100);
    EXPECT_TRUE(FramesUntil([&] { return !arrow->game_object()->active_self(); }, 120));
    // The pool was passed to Fire, so a count of zero shows that leaving the view does not hand
    // the arrow back.
    EXPECT_EQ(pool->idle_count(), 0u);
}

// ---- Fast and thin: no pass without a contact ----

TEST_F(ArrowTest, StraightArrowsAtEveryTemplateSpeedStopAtAThinWall) {
    LoadSandbox();
    // 110 is the fastest bow or trap in the templates, 100 a level-placed arrow; 150 is margin.
    int shot = 0;
    for (float speed : {60.0f, 100.0f, 110.0f, 150.0f}) {
        // The phase moves the start while the wall stays at x = -18, so the distance runs from 12
        // down to 10.9 and contact falls at different points within a physics step. At 150 units
        // per second a step of 0.02 seconds covers 3 units, thirty times the wall's thickness.
        for (float phase : {0.0f, 0.37f, 0.73f, 1.1f}) {
            // Shots lie 3 units apart in height and the walls are 2 tall, so an earlier wall
            // cannot stop a later arrow.
            const Vec2 start(-30 + phase, 40 + 3 * static_cast<float>(shot));
            const float wall_x = start.x + 12 - phase;
            Box("thin_wall", Vec2(wall_x, start.y), Vec2(0.1f, 2), "Untagged", "MapObject", false);
            Arrow* arrow = ArrowAt(start);
            Frames(1);
            arrow->Fire(nullptr, Vec2(1, 0), speed);
            Frames(30);
            EXPECT_TRUE(arrow->completed) << "speed " << speed << " phase " << phase;
            // The wall's half thickness is 0.05, which leaves 0.3 units for the arrow's position
            // to lie past the far face.
            EXPECT_LT(arrow->transform()->position().x, wall_x + 0.35f)
                << "speed " << speed << " phase " << phase;
            ++shot;
        }
    }
}

TEST_F(ArrowTest, AimedArrowsAtEveryTemplateSpeedStickInAThinOncomingSegment) {
    LoadSandbox();
    int shot = 0;
    for (float speed : {60.0f, 110.0f, 150.0f}) {
        // Closing speeds add up: 150 against 120 makes 270 units per second, or 5.4 units in a
        // 0.02 second step, while the segment is 0.6 wide.
        for (float oncoming : {0.0f, 60.0f, 120.0f}) {
            const Vec2 start(-35, 40 + 4 * static_cast<float>(shot));  // right of the level's left wall
            engine::GameObject* segment = Segment("segment", start + Vec2(30, 0));
            segment->GetComponent<engine::Rigidbody2D>()->set_velocity(Vec2(-oncoming, 0));
            Arrow* arrow = ArrowAt(start);
            Frames(1);
            arrow->FireExactly(nullptr, segment->transform(), Vec2(0.3f, 0), speed);
            // The slowest pair, 60 units per second against a segment at rest 30 units ahead,
            // needs about 30 frames, well inside the limit of 90.
            ASSERT_TRUE(FramesUntil([&] { return arrow->completed; }, 90))
                << "speed " << speed << " oncoming " << oncoming;
            EXPECT_EQ(arrow->transform()->parent(), segment->transform());
            ++shot;
        }
    }
}

// ---- Vehicles ----

struct VehicleHitCase {
    const char* name;
    const char* tag;
    bool want_crash;
};

class ArrowVehicleTest : public hazards_test::VehicleTest,
                         public testing::WithParamInterface<VehicleHitCase> {};

TEST_P(ArrowVehicleTest, AStraightArrowCountsForTheVehicleCrashUnlessItsTagIsHarmless) {
    const VehicleHitCase& c = GetParam();
    game::Vehicle* vehicle = MakeVehicle({.position = Vec2(0, 20), .wheel = false});
    MakeRider(Vec2(0, 20.5f));
    engine::GameObject* go = Spawn("templates/hazards/arrow.json");
    // Replaces the template's own tag, so the cases differ in nothing but the tag that the vehicle
    // sees.
    go->set_tag(c.tag);
    go->transform()->set_position(Vec3(-12, 20, 0));
    Frames(1);
    go->GetComponent<Arrow>()->Fire(nullptr, Vec2(1, 0), 60);
    Frames(30);
    // Proves the contact in the harmless cases too; without it a miss would look the same as a hit
    // that the vehicle ignored.
    EXPECT_TRUE(go->GetComponent<Arrow>()->completed) << "the arrow met the vehicle";
    EXPECT_EQ(vehicle->impact_completed, c.want_crash);
}

const VehicleHitCase kVehicleHitCases[] = {
    {"DamageArrow", "damage", true},
    {"UntaggedArrow", "Untagged", true},
    {"WindTagged", "wind", false},
    {"GroundTagged", "ground", false},
};
INSTANTIATE_TEST_SUITE_P(Arrow, ArrowVehicleTest, testing::ValuesIn(kVehicleHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
