#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/hazards/movement.h"
#include "game/hazards/parallel_bg.h"
#include "game/hazards/saw.h"
#include "game/hazards/speedup.h"
#include "game/run/stickman.h"
#include "tests/game/hazards/prop_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class MovingPropsTest : public props_test::PropTest {};

// Counts the physics steps it sees (what the boost zone is measured against).
class StepCounter : public engine::Component {
    ENGINE_COMPONENT(StepCounter)

public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// 4 units out at 2 units/s after a 1 s delay: out from 1 s to 3 s, straight back until 5 s,
// resting at the start until 5.5 s, out again.
TEST_F(MovingPropsTest, APlatformSlidesOutAndBackAndRestsOnlyAtItsStartPoint) {
    engine::GameObject* platform =
        Build(R"({"name": "platform", "transform": {"position": [10, 2, 0]},
      "components": [{"type": "Movement", "distance": 4, "speed": 2, "delay": 1}]})");
    engine::GameObject* lift =
        Build(R"({"name": "lift", "transform": {"position": [0, 0, 0], "rotation": 90},
      "components": [{"type": "Movement", "distance": 4, "speed": 2, "delay": 1}]})");

    struct Sample {
        double at;
        float offset;
    };
    const Sample kSamples[] = {
        {0.5, 0},                // waiting out the delay
        {2.0, 2},                // half way out
        {3.25, 3.5},             // no rest at the far end: already coming back
        {4.5, 1},    {5.25, 0},  // resting at the start
        {6.0, 1},                // out again
    };
    double now = 0;
    for (const Sample& s : kSamples) {
        RealSeconds(s.at - now);
        now = s.at;
        // (Each leg's tween starts at the end of the frame it is made in: a frame late.)
        EXPECT_NEAR(platform->transform()->position().x, 10 + s.offset, 0.15)
            << "at " << s.at << " s";
        EXPECT_NEAR(platform->transform()->position().y, 2, 1e-4);
        // Along its own right axis: turned a quarter, it travels up.
        EXPECT_NEAR(lift->transform()->position().y, s.offset, 0.15) << "at " << s.at << " s";
        EXPECT_NEAR(lift->transform()->position().x, 0, 1e-3);
    }
    EXPECT_NEAR(platform->GetComponent<game::Movement>()->init_pos().x, 10, 1e-5);
}

// A figure inside a boost zone is pushed once per physics step, however many of its segments
// are in the zone: its momentum grows by (bodies × speed × step) for each step it spent there.
TEST_F(MovingPropsTest, AFigureInABoostZoneIsPushedOncePerPhysicsStep) {
    engine::Physics2D::set_gravity(Vec2(0));
    engine::GameObject* object = Spawn("templates/stickman.json");
    game::Stickman* figure = object->GetComponent<game::Stickman>();
    figure->UpdatePosition(Vec2(0, 0));
    figure->UnKinematic();
    std::vector<engine::Rigidbody2D*> bodies =
        object->GetComponentsInChildren<engine::Rigidbody2D>();
    for (auto* body : bodies) body->set_linear_drag(0);
    Frames(2);
    auto momentum = [&] {
        Vec2 p(0);
        for (auto* body : bodies) p += body->velocity() * body->mass();
        return p;
    };
    const Vec2 before = momentum();

    const float kSpeed = 100;
    engine::GameObject* zone = Build(R"({"name": "zone", "tag": "wind", "layer": "Triggers",
      "components": [{"type": "BoxCollider2D", "size": [40, 40], "is_trigger": true},
                     {"type": "Speedup", "speed": 100}]})");
    auto* counter = world().CreateGameObject("counter")->AddComponent<StepCounter>();
    constexpr double kStep = 0.02;
    engine().RunFrames(3, kStep);
    const int steps_inside = counter->steps;
    zone->SetActive(false);
    engine().RunFrames(2, kStep);  // the last push acts over the step after it

    const float per_push = static_cast<float>(bodies.size()) * kSpeed * static_cast<float>(kStep);
    const Vec2 gained = momentum() - before;
    EXPECT_EQ(steps_inside, 3);
    EXPECT_NEAR(gained.x / per_push, 3, 0.05);
    EXPECT_NEAR(gained.y, 0, per_push * 0.05f);
    EXPECT_TRUE(figure->impact_completed);
}

TEST_F(MovingPropsTest, ASmokeZoneHidesItsOwnSpriteOnly) {
    for (bool smoke : {true, false}) {
        engine::GameObject* zone = Build(std::string(R"({"name": "zone", "layer": "Triggers",
          "components": [{"type": "BoxCollider2D", "size": [4, 4], "is_trigger": true},
                         {"type": "SpriteRenderer", "shape": "box"},
                         {"type": "Speedup", "speed": 10, "is_smoke": )") +
                                         (smoke ? "true" : "false") + R"(}],
          "children": [{"name": "streaks", "components": [{"type": "SpriteRenderer", "shape": "box"}]}]})");
        EXPECT_EQ(zone->GetComponent<engine::SpriteRenderer>()->enabled(), !smoke);
        EXPECT_TRUE(
            zone->transform()->Find("streaks")->GetComponent<engine::SpriteRenderer>()->enabled());
    }
}

class SawTest : public MovingPropsTest {
public:
    void SetUp() override {
        MovingPropsTest::SetUp();
        saw_object =
            Build(R"({"name": "saw", "tag": "damage", "transform": {"position": [20, 0, 0]},
          "components": [{"type": "CircleCollider2D", "radius": 2},
                         {"type": "AudioSource", "clip": "audio/saw_idle.json", "play_on_awake": false},
                         {"type": "ASound", "play_on_awake": false},
                         {"type": "Saw", "idle": "audio/saw_idle.json", "active": "audio/saw_cut.json"}]})");
        saw = saw_object->GetComponent<game::Saw>();
        figure = Spawn("templates/stickman.json")->GetComponent<game::Stickman>();
        bone = world().CreateGameObject("segment");
        bone->set_tag("bone");
    }
    void PlaceFigure(float x) { figure->UpdatePosition(Vec2(x, 0)); }
    void Cut(engine::GameObject* by) {
        engine::Collision2D contact;
        contact.game_object = by;
        contact.transform = by->transform();
        saw->OnCollisionEnter2D(contact);
    }
    std::string Clip() const { return saw->source()->clip().path(); }

    engine::GameObject* saw_object = nullptr;
    game::Saw* saw = nullptr;
    game::Stickman* figure = nullptr;
    engine::GameObject* bone = nullptr;
};

TEST_F(SawTest, TheSawHumsOnlyWithTheFigureNearAndIsNeverRestartedWhilePlaying) {
    PlaceFigure(-20);  // 40 units away
    Frames(10);
    EXPECT_FALSE(saw->source()->is_playing());

    PlaceFigure(14);
    Frames(1);
    ASSERT_TRUE(saw->source()->is_playing());
    // Staying near, the hum plays on from where it was: a restart would take it back to 0.
    float last = saw->source()->time();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float now = saw->source()->time();
        EXPECT_GT(now, last) << "frame " << i;
        last = now;
    }
    // Once the (short, unlooped) hum has ended, the saw starts it again.
    RealSeconds(0.5);
    EXPECT_TRUE(saw->source()->is_playing());
    EXPECT_LT(saw->source()->time(), last);
}

// Cuts at 0 s and 1.5 s (real time): the clip is the cutting one until 3 s after the FIRST cut,
// whose return to idle fires regardless of the second; a touch by anything else changes nothing.
TEST_F(SawTest, EachCutSchedulesItsOwnReturnToIdleThreeSecondsLater) {
    engine::GameObject* crate = world().CreateGameObject("crate");
    Cut(crate);
    EXPECT_EQ(Clip(), "audio/saw_idle.json");

    Cut(bone);
    EXPECT_EQ(Clip(), "audio/saw_cut.json");
    RealSeconds(1.5);
    Cut(bone);
    RealSeconds(1.4);  // 2.9 s after the first
    EXPECT_EQ(Clip(), "audio/saw_cut.json");
    RealSeconds(0.2);  // 3.1 s
    EXPECT_EQ(Clip(), "audio/saw_idle.json");
    RealSeconds(1.5);  // past the second cut's own return
    EXPECT_EQ(Clip(), "audio/saw_idle.json");

    // Unscaled: slow motion does not stretch it.
    engine::Time::set_time_scale(0.2f);
    Cut(bone);
    RealSeconds(3.1);
    EXPECT_EQ(Clip(), "audio/saw_idle.json");
}

TEST_F(MovingPropsTest, TheHammersChainRunsFromItsMountToTheHead) {
    engine::GameObject* hammer = Build(R"({"name": "hammer", "transform": {"position": [5, 10, 0]},
      "components": [{"type": "LineRenderer"}, {"type": "Hammer", "line": ".", "hammer": "arm/head"}],
      "children": [{"name": "arm", "children": [{"name": "head", "transform": {"position": [0, -6, 0]}}]}]})");
    auto* chain = hammer->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(chain->position_count(), 2);
    hammer->transform()->Find("arm")->set_local_euler_angles(Vec3(0, 0, 90));  // swung to the side
    Frames(1);
    EXPECT_NEAR(chain->GetPosition(0).x, 5, 1e-4);
    EXPECT_NEAR(chain->GetPosition(0).y, 10, 1e-4);
    EXPECT_NEAR(chain->GetPosition(1).x, 11, 1e-4);
    EXPECT_NEAR(chain->GetPosition(1).y, 10, 1e-4);
}

// Figure positions frame by frame and how far the layer moves in that frame: nothing in the
// first frame (nothing to compare with) nor after a frame with the figure exactly at the origin.
TEST_F(MovingPropsTest, ADriftingLayerMovesAgainstTheFigureAfterTheFirstFrame) {
    engine::GameObject* layer = Build(R"({"name": "clouds", "transform": {"position": [0, 20, 0]},
      "components": [{"type": "ParallelBG", "speed": 3}]})");
    engine::GameObject* object = Spawn("templates/stickman.json");
    game::Stickman* figure = object->GetComponent<game::Stickman>();
    const float dt = 1.0f / 60;

    struct Step {
        Vec2 figure;
        Vec2 moved;
    };
    const Step kSteps[] = {
        {.figure = {4, 1}, .moved = {0, 0}},            // first frame: only recorded
        {.figure = {6, 1}, .moved = {-2 * 3 * dt, 0}},  // moved 2 right: layer left
        {.figure = {6, 4}, .moved = {0, -3 * 3 * dt}},
        {.figure = {0, 0}, .moved = {6 * 3 * dt, 4 * 3 * dt}},  // reaches the origin
        {.figure = {5, 5}, .moved = {0, 0}},                    // last frame at the origin
        {.figure = {4, 5}, .moved = {1 * 3 * dt, 0}},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(testing::Message() << "figure at " << s.figure.x << "," << s.figure.y);
        const Vec3 before = layer->transform()->position();
        object->transform()->set_position(Vec3(s.figure, 0));
        Frames(1);
        const Vec3 moved = layer->transform()->position() - before;
        EXPECT_NEAR(moved.x, s.moved.x, 1e-4);
        EXPECT_NEAR(moved.y, s.moved.y, 1e-4);
    }
    (void)figure;
}

}  // namespace
