#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/line_renderer.h"
#include "game/hazards/beam_strike.h"
#include "game/hazards/ironman.h"
#include "game/hazards/venom_spaceship.h"
#include "game/run/camera_follow.h"
#include "game/run/stickman.h"
#include "tests/game/hazards/prop_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::BeamStrike;
using game::Ironman;
using game::VenomSpaceship;

// Two segments standing side by side on a floor, a camera rig 15 units below the height the
// attackers fly at, and a saucer waiting at that height above segment "a".
constexpr const char* kScene = R"({
  "name": "scene",
  "children": [
    {"name": "a", "tag": "bone", "layer": "stickman", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "b", "tag": "bone", "layer": "stickman", "transform": {"position": [3, 0, 0]},
     "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "floor", "tag": "ground", "layer": "ground", "transform": {"position": [0, -2, 0]},
     "components": [{"type": "BoxCollider2D", "size": [60, 1]}]},
    {"name": "wall", "tag": "ground", "layer": "ground", "transform": {"position": [8, 10, 0]},
     "components": [{"type": "BoxCollider2D", "size": [1, 6]}]},
    {"name": "rig", "transform": {"position": [0, -5, -10]},
     "components": [{"type": "CameraFollow", "enabled": false}]}
  ]
})";

std::string Saucer(int fire_count, float rotation = 0) {
    return R"({"name": "saucer", "transform": {"position": [0, 10, 0], "rotation": )" +
           std::to_string(rotation) + R"(},
      "components": [{"type": "VenomSpaceship", "line": "lens", "hit_par": "hit_par", "fire_count": )" +
           std::to_string(fire_count) + R"(}],
      "children": [{"name": "lens", "components": [{"type": "LineRenderer"}]},
                   {"name": "hit_par", "active": false}]})";
}

class FlyingAttackerTest : public props_test::PropTest {
public:
    void SetUp() override {
        PropTest::SetUp();
        scene = Build(kScene);
        rig = scene->transform()->Find("rig");
        ASSERT_TRUE(game::CameraFollow::instance);
        Frames(1);  // the colliders reach the physics world
    }
    engine::Collider2D* Segment(const char* name) const {
        return scene->transform()->Find(name)->GetComponent<engine::Collider2D>();
    }
    VenomSpaceship* MakeSaucer(int fire_count, float rotation = 0) {
        return Build(Saucer(fire_count, rotation))->GetComponent<VenomSpaceship>();
    }
    engine::GameObject* scene = nullptr;
    engine::Transform* rig = nullptr;
};

// One cast per row, in order, from 10 units above "a": a segment counts when it is not the one
// struck last; the ground and empty sky count nothing and forget nothing.
TEST_F(FlyingAttackerTest, ABeamCountsASegmentOnlyWhenItDiffersFromTheLastOneStruck) {
    engine::GameObject* shooter = world().CreateGameObject("shooter");
    shooter->transform()->set_position(Vec3(0, 10, 0));
    engine::GameObject* emitter = world().CreateGameObject("emitter", shooter->transform());
    emitter->transform()->set_position(Vec3(-1, 9, 0));
    auto* beam = emitter->AddComponent<engine::LineRenderer>();
    engine::GameObject* hit_par = world().CreateGameObject("hit_par");
    hit_par->SetActive(false);

    struct Cast {
        Vec2 aim;
        bool counts;
        const char* struck;
        Vec2 end;
    };
    const Cast kCasts[] = {
        {.aim = {0, -1}, .counts = true, .struck = "a", .end = {0, 0.5f}},
        {.aim = {0, -1}, .counts = false, .struck = "a", .end = {0, 0.5f}},  // the same again
        {.aim = {3, -10}, .counts = true, .struck = "b", .end = {2.85f, 0.5f}},
        {.aim = {0, -1}, .counts = true, .struck = "a", .end = {0, 0.5f}},           // back to a
        {.aim = {-3, -4}, .counts = false, .struck = "a", .end = {-8.625f, -1.5f}},  // the floor
        {.aim = {0, -1}, .counts = false, .struck = "a", .end = {0, 0.5f}},          // still a
        {.aim = {0, 1}, .counts = false, .struck = "a", .end = {0, 0.5f}},  // nothing up there
    };
    engine::Ref<engine::Transform> last;
    for (const Cast& c : kCasts) {
        SCOPED_TRACE(testing::Message() << "aim " << c.aim.x << "," << c.aim.y);
        EXPECT_EQ(BeamStrike::Fire(shooter->transform(), c.aim, 30, {beam}, hit_par, last),
                  c.counts);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->game_object()->name(), c.struck);
        // The beam runs from its own emitter to the hit; an empty sky leaves the last one drawn.
        ASSERT_EQ(beam->position_count(), 2);
        EXPECT_NEAR(beam->GetPosition(0).x, -1, 1e-4);
        EXPECT_NEAR(beam->GetPosition(0).y, 9, 1e-4);
        EXPECT_NEAR(beam->GetPosition(1).x, c.end.x, 0.02);
        EXPECT_NEAR(beam->GetPosition(1).y, c.end.y, 0.02);
        EXPECT_TRUE(hit_par->active_self());
        EXPECT_NEAR(hit_par->transform()->position().x, c.end.x, 0.02);
    }
}

TEST_F(FlyingAttackerTest, ASaucerCountsEachChangeOfSegmentAndEveryBurstStartsAfresh) {
    VenomSpaceship* ship = MakeSaucer(2);
    ship->OnTriggerEnter2D(Segment("a"));
    EXPECT_TRUE(ship->active());
    Frames(5);  // over a: one hit however many frames it stays
    EXPECT_EQ(ship->transform()->parent(), rig);
    EXPECT_EQ(ship->hits(), 1);
    EXPECT_EQ(ship->last_bone()->game_object()->name(), "a");

    // The ship rides with the rig: moving it carries the beam from segment to segment.
    const float kXs[] = {3, 0, 3};
    int want = 1;
    for (float x : kXs) {
        rig->set_position(Vec3(x, -5, -10));
        Frames(3);
        EXPECT_EQ(ship->hits(), ++want) << "rig at x " << x;
    }

    // The burst ends after 5 s: left where it was, beam and effect off, for the whole pause.
    engine().RunSeconds(4.9);
    ASSERT_EQ(ship->transform()->parent(), nullptr);  // no run container: the scene root
    EXPECT_EQ(ship->line->position_count(), 0);
    EXPECT_FALSE(ship->hit_par->active_self());
    const Vec3 rested = ship->transform()->position();
    rig->set_position(Vec3(-20, -5, -10));
    engine().RunSeconds(1.5);
    EXPECT_EQ(ship->transform()->position(), rested);
    EXPECT_EQ(ship->line->position_count(), 0);

    // Back over b, struck last in the first burst: the new burst counts it at once.
    rig->set_position(Vec3(3, -5, -10));
    const int before = ship->hits();
    engine().RunSeconds(1.6);
    EXPECT_EQ(ship->transform()->parent(), rig);
    EXPECT_EQ(ship->hits(), before + 1);
    EXPECT_EQ(ship->fire_count, 0);

    // With no bursts left it stays where the last one ended, beam off.
    engine().RunSeconds(8);
    EXPECT_EQ(ship->transform()->parent(), nullptr);
    EXPECT_EQ(ship->line->position_count(), 0);
}

TEST_F(FlyingAttackerTest, NoBurstsLeftTheAttackersTriggerButNeverFire) {
    VenomSpaceship* ship = MakeSaucer(0);
    engine::GameObject* drone = Build(R"({"name": "drone", "transform": {"position": [0, 10, 0]},
      "components": [{"type": "Ironman", "line1": "l1", "line2": "l2", "fire_count": 0}],
      "children": [{"name": "l1", "components": [{"type": "LineRenderer"}]},
                   {"name": "l2", "components": [{"type": "LineRenderer"}]}]})");
    Ironman* ironman = drone->GetComponent<Ironman>();
    engine::GameObject* figure = Spawn("templates/stickman.json");
    figure->transform()->set_position(Vec3(0, 0, 0));

    ship->OnTriggerEnter2D(Segment("a"));
    ironman->OnTriggerEnter2D(Segment("a"));
    engine().RunSeconds(4);
    EXPECT_TRUE(ship->active());
    EXPECT_TRUE(ironman->active());
    EXPECT_EQ(ship->hits() + ironman->hits(), 0);
    EXPECT_EQ(ship->line->position_count() + ironman->line1->position_count(), 0);
    EXPECT_EQ(ship->transform()->parent(), nullptr);
    EXPECT_EQ(drone->transform()->parent(), nullptr);
    EXPECT_EQ(ship->transform()->position(), Vec3(0, 10, 0));
}

// The saucer beams along its own down axis only: turned away from the figure it finds the
// ground (a wall) or nothing, never a segment.
TEST_F(FlyingAttackerTest, ASaucerTurnedAwayHitsOnlyTheGroundOrNothing) {
    struct Turn {
        float rotation;
        int hits;
        bool beam;
        float beam_end_x;
    };
    const Turn kTurns[] = {
        {.rotation = 0, .hits = 1, .beam = true, .beam_end_x = 0},      // down onto a
        {.rotation = 90, .hits = 0, .beam = true, .beam_end_x = 7.5f},  // sideways into the wall
        {.rotation = 180, .hits = 0, .beam = false, .beam_end_x = 0},   // up: nothing at all
    };
    for (const Turn& t : kTurns) {
        SCOPED_TRACE(testing::Message() << "rotation " << t.rotation);
        VenomSpaceship* ship = MakeSaucer(1, t.rotation);
        ship->OnTriggerEnter2D(Segment("a"));
        Frames(10);
        EXPECT_EQ(ship->hits(), t.hits);
        EXPECT_EQ(ship->line->position_count(), t.beam ? 2 : 0);
        if (t.beam) {
            EXPECT_NEAR(ship->line->GetPosition(1).x, t.beam_end_x, 0.05);
        }
        engine::Destroy(ship->game_object());
        Frames(1);
    }
}

// The drone aims at the figure: it turns to face it, strikes the head once per burst however
// long the beam rests on it, marks the figure hit, and pulls the head toward itself.
TEST_F(FlyingAttackerTest, ADroneFacesTheFigureStrikesItsHeadOnceAndPullsItUp) {
    engine::Physics2D::set_gravity(Vec2(0));
    engine::GameObject* object = Spawn("templates/stickman.json");
    game::Stickman* figure = object->GetComponent<game::Stickman>();
    figure->UpdatePosition(Vec2(20, 0));
    figure->UnKinematic();
    rig->set_position(Vec3(20, -5, -10));
    engine::GameObject* drone = Build(R"({"name": "drone", "transform": {"position": [20, 10, 0]},
      "components": [{"type": "Ironman", "line1": "l1", "line2": "l2", "hit_par": "hit", "fire_count": 1}],
      "children": [{"name": "l1", "transform": {"position": [-1, -1, 0]}, "components": [{"type": "LineRenderer"}]},
                   {"name": "l2", "transform": {"position": [1, -1, 0]}, "components": [{"type": "LineRenderer"}]},
                   {"name": "hit", "active": false}]})");
    Ironman* ironman = drone->GetComponent<Ironman>();
    Frames(1);
    ironman->OnTriggerEnter2D(Segment("a"));
    Frames(10);

    EXPECT_EQ(ironman->hits(), 1);
    ASSERT_NE(ironman->last_bone(), nullptr);
    EXPECT_EQ(ironman->last_bone(), figure->head.get());
    EXPECT_TRUE(figure->impacted);
    // Pulled toward the drone (gravity is off: nothing else moves it).
    auto* head = figure->head->GetComponent<engine::Rigidbody2D>();
    const Vec3 to_drone3 = drone->transform()->position() - figure->head->position();
    const Vec2 to_drone = glm::normalize(Vec2(to_drone3.x, to_drone3.y));
    ASSERT_GT(glm::length(head->velocity()), 0.01f);
    EXPECT_GT(glm::dot(glm::normalize(head->velocity()), to_drone), 0.9f);
    // The drone's art faces down: its down axis points at the figure.
    const Vec3 aim3 = figure->transform()->position() - drone->transform()->position();
    const Vec3 down = -drone->transform()->up();
    EXPECT_GT(glm::dot(glm::normalize(Vec2(down.x, down.y)), glm::normalize(Vec2(aim3.x, aim3.y))),
              0.999f);
    EXPECT_LE(glm::length(ironman->offset()), 0.5f + 1e-5f);
    EXPECT_EQ(ironman->line1->position_count(), 2);
    EXPECT_EQ(ironman->line2->position_count(), 2);
    EXPECT_NEAR(ironman->line1->GetPosition(1).y, ironman->line2->GetPosition(1).y, 1e-4);
}

}  // namespace
