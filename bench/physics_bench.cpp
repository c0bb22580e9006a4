// Cost of the physics layer against bare Box2D on the same world: a 14-segment ragdoll of
// hinged capsules launched at 150 units/s and 200 loose boxes falling onto an edge-chain
// terrain, 600 steps of 0.02 s. The layer run goes through components, transform sync and
// contact dispatch (every body has a component that counts its contacts); the bare run makes
// the same Box2D calls with nothing around them. Prints "ratio layer/raw" at the end.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/core.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "engine/time/clock.h"

namespace {

// Two worlds are built from the same tables and position functions, one out of engine components
// and one out of direct Box2D calls, and both are stepped the same number of times. The bare side
// repeats by hand the mass, capsule, chain and sub-step handling it needs to match the layer, so a
// change to a shape, a limit or the step rule has to be made on both sides. The registered
// benchmarks fill the table, and main then measures the printed ratio separately on fresh pairs of
// worlds.
constexpr int kSteps = 600;
constexpr int kBoxes = 200;
constexpr float kDt = 0.02f;
constexpr float kLaunchSpeed = 150;

// One segment of the figure: capsule size, centre, and the hinge to its parent (index into
// kSegments, or -1) at a world point.
struct Segment {
    const char* name;
    // Full width and height, then the centre measured from the figure's origin; both builders add
    // kFigureX and kFigureY.
    float w, h, x, y;
    int parent;
    // The hinge point uses the same figure-relative frame as x and y, so (0, 5.9) for the head
    // ends up at (-80, 15.9) in the world.
    float jx, jy;
};
// A parent must stand before its children, because BuildLayerWorld looks it up in a list that is
// still being filled. The entry "head" names index 2, which is "body3".
const Segment kSegments[] = {
    {"body1", 0.8f, 1.4f, 0, 3.2f, -1, 0, 0},
    {"body2", 0.8f, 1.2f, 0, 4.3f, 0, 0, 3.8f},
    {"body3", 0.8f, 1.2f, 0, 5.3f, 1, 0, 4.8f},
    {"head", 1.0f, 1.0f, 0, 6.4f, 2, 0, 5.9f},
    {"larm", 0.4f, 1.2f, -0.6f, 5.0f, 2, -0.6f, 5.5f},
    {"lforce_arm", 0.4f, 1.2f, -0.6f, 3.9f, 4, -0.6f, 4.4f},
    {"rarm", 0.4f, 1.2f, 0.6f, 5.0f, 2, 0.6f, 5.5f},
    {"rforce_arm", 0.4f, 1.2f, 0.6f, 3.9f, 6, 0.6f, 4.4f},
    {"lleg1", 0.5f, 1.4f, -0.3f, 2.0f, 0, -0.3f, 2.6f},
    {"lleg2", 0.5f, 1.4f, -0.3f, 0.8f, 8, -0.3f, 1.4f},
    {"lfoot", 0.4f, 0.6f, -0.3f, 0.0f, 9, -0.3f, 0.2f},
    {"rleg1", 0.5f, 1.4f, 0.3f, 2.0f, 0, 0.3f, 2.6f},
    {"rleg2", 0.5f, 1.4f, 0.3f, 0.8f, 11, 0.3f, 1.4f},
    {"rfoot", 0.4f, 0.6f, 0.3f, 0.0f, 12, 0.3f, 0.2f},
};
// The start lies near the left end of the terrain, which spans x from -100 to 100. The ground
// there is at about y = 2.7, so the figure begins in the air.
constexpr float kFigureX = -80;
constexpr float kFigureY = 10;

std::vector<engine::Vec2> Terrain() {
    // Right to left, gently rolling.
    std::vector<engine::Vec2> points;
    // This gives 401 points, 0.5 apart. The direction matters to a one-sided Box2D chain: walking
    // right to left puts its colliding side on top.
    for (int i = 200; i >= -200; --i) {
        const float x = static_cast<float>(i) * 0.5f;
        // The second term tilts the ground down to the right by 4 units over its whole width; the
        // sine adds hills of up to 2 units.
        points.push_back({x, 2.0f * std::sin(x * 0.15f) - 0.02f * x});
    }
    return points;
}

engine::Vec2 BoxPosition(int i) {
    // Rows of 20, using integer division for the row: box 25 is column 5 of row 1, at (-6, 9.3).
    // The spacing of 1.2 by 1.3 exceeds the 0.8 box side, so no two boxes start overlapped.
    return {static_cast<float>(i % 20) * 1.2f - 12, 8.0f + static_cast<float>(i / 20) * 1.3f};
}

// ---------------------------------------------------------------- through the layer

class ContactCounter : public engine::Component {
    ENGINE_COMPONENT(ContactCounter)

public:
    // One total shared by all counters in the process, so each run must set it back to zero.
    static inline long long calls = 0;
    void OnCollisionEnter2D(const engine::Collision2D& c) override { calls += c.contact_count(); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { calls += c.contact_count(); }
    void OnCollisionExit2D(const engine::Collision2D&) override { ++calls; }
};

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.clock = std::make_unique<engine::ManualClock>();
    config.store = std::make_unique<engine::MemoryStore>();
    config.device = std::make_unique<engine::FakeDevice>();
    auto e = std::make_unique<engine::Engine>(std::move(config));
    engine::RegisterPhysicsComponents();
    e->AddSystem(std::make_unique<engine::PhysicsWorld>());
    return e;
}

void BuildLayerWorld(engine::World& world) {
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->AddComponent<engine::EdgeCollider2D>()->set_points(Terrain());

    engine::GameObject* figure = world.CreateGameObject("stickman");
    // The segments below are children with local positions, so this places the whole figure: the
    // head's (0, 6.4) becomes (-80, 16.4).
    figure->transform()->set_position(engine::Vec3(kFigureX, kFigureY, 0));
    std::vector<engine::Rigidbody2D*> bodies;
    for (const Segment& s : kSegments) {
        engine::GameObject* g = world.CreateGameObject(s.name, figure->transform());
        g->transform()->set_local_position(engine::Vec3(s.x, s.y, 0));
        auto* rb = g->AddComponent<engine::Rigidbody2D>();
        rb->set_velocity({kLaunchSpeed, 20});
        g->AddComponent<engine::CapsuleCollider2D>()->set_size({s.w, s.h});
        g->AddComponent<ContactCounter>();
        bodies.push_back(rb);
        if (s.parent >= 0) {
            auto* hinge = g->AddComponent<engine::HingeJoint2D>();
            // The anchor is relative to the segment's own centre. For the head it is 5.9 - 6.4 =
            // -0.5, half a unit below the centre.
            hinge->set_anchor({s.jx - s.x, s.jy - s.y});
            hinge->set_connected_body(bodies[static_cast<std::size_t>(s.parent)]);
            hinge->set_use_limits(true);
            hinge->set_limits({.min = -60, .max = 60});
        }
    }
    for (int i = 0; i < kBoxes; ++i) {
        engine::GameObject* g = world.CreateGameObject("box");
        g->transform()->set_position(engine::Vec3(BoxPosition(i), 0));
        g->AddComponent<engine::Rigidbody2D>();
        g->AddComponent<engine::BoxCollider2D>()->set_size({0.8f, 0.8f});
        g->AddComponent<ContactCounter>();
    }
}

void BM_Layer(benchmark::State& state) {
    for (auto _ : state) {
        // Building and tearing down the world stay outside the timing, so an iteration measures
        // only the 600 steps.
        state.PauseTiming();
        auto e = MakeEngine();
        BuildLayerWorld(e->world());
        ContactCounter::calls = 0;
        auto* physics = e->GetSystem<engine::PhysicsWorld>();
        int sub_steps = 0;
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            e->RunFrames(1, kDt);
            // Added up for comparison with the counter of the same name in BM_Raw; differing
            // totals would mean the two sides did not step Box2D equally often.
            sub_steps += physics->last_sub_steps();
        }
        state.PauseTiming();
        benchmark::DoNotOptimize(ContactCounter::calls);
        // Assigned rather than added, so the table shows the count of the last iteration.
        state.counters["contact_calls"] = static_cast<double>(ContactCounter::calls);
        state.counters["sub_steps"] = sub_steps;
        e.reset();
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------- bare Box2D

void SetMass(b2Body* body, float mass) {
    // The fixtures must already be attached, since this derives the mass from their densities; the
    // result is then scaled to the wanted mass.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    const float k = mass / md.mass;
    // Box2D gives the inertia about the body's origin. It is moved to the centre of mass, scaled
    // with the mass, and moved back. A 0.8 square of density 1 has mass 0.64 and inertia about
    // 0.068; at mass 1 that becomes about 0.107.
    md.I = (md.I - md.mass * c2) * k + mass * c2;
    md.mass = mass;
    body->SetMassData(&md);
}

void AddCapsule(b2Body* body, float w, float h) {
    const float r = w * 0.5f;
    // Distance from the capsule's centre to each end circle's centre. A 0.8 by 1.4 segment has r =
    // 0.4 and half = 0.3.
    const float half = h * 0.5f - r;
    b2FixtureDef def;
    def.density = 1;
    def.friction = 0.4f;
    b2CircleShape end;
    end.m_radius = r;
    def.shape = &end;
    // With no straight part, as for the 1 by 1 head, one circle is the whole shape; the middle
    // rectangle would have no height.
    if (half < 1e-4f) {
        body->CreateFixture(&def);
        return;
    }
    // CreateFixture copies the shape, so the same circle can be moved and used again for the other
    // end.
    end.m_p.Set(0, -half);
    body->CreateFixture(&def);
    end.m_p.Set(0, half);
    body->CreateFixture(&def);
    b2PolygonShape middle;
    const b2Vec2 corners[4] = {{-r, -half}, {r, -half}, {r, half}, {-r, half}};
    middle.Set(corners, 4);
    // Removes the polygon's default skin, so its sides lie flush with the circles at -r and r.
    middle.m_radius = 0;
    def.shape = &middle;
    body->CreateFixture(&def);
}

struct RawWorld {
    std::unique_ptr<b2World> world;
    // The dynamic bodies, figure first and boxes after it. The world owns them, so these pointers
    // are dead once it is reset.
    std::vector<b2Body*> bodies;
};

RawWorld BuildRawWorld() {
    RawWorld raw;
    raw.world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    // Forces must last through all sub-steps of one step; StepRaw clears them itself afterwards.
    raw.world->SetAutoClearForces(false);
    b2World& w = *raw.world;
    b2BodyDef ground_def;
    b2Body* ground = w.CreateBody(&ground_def);
    std::vector<b2Vec2> points;
    for (engine::Vec2 p : Terrain()) points.push_back({p.x, p.y});
    // A chain collides on one side only, so a second one with the points reversed covers the
    // underside.
    for (int side = 0; side < 2; ++side) {
        if (side == 1) std::reverse(points.begin(), points.end());
        b2ChainShape chain;
        // Ghost points continue the first and last edge in a straight line, so the chain's ends
        // have a neighbour too: the points at x = 100 and 99.5 give one at 100.5.
        const b2Vec2 prev = points[0] + (points[0] - points[1]);
        const b2Vec2 next = points.back() + (points.back() - points[points.size() - 2]);
        chain.CreateChain(points.data(), static_cast<int32>(points.size()), prev, next);
        b2FixtureDef def;
        def.shape = &chain;
        def.friction = 0.4f;
        ground->CreateFixture(&def);
    }
    std::vector<b2Body*> segments;
    for (const Segment& s : kSegments) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(kFigureX + s.x, kFigureY + s.y);
        def.linearVelocity.Set(kLaunchSpeed, 20);
        // Has to be set here because Box2D's own default is no angular damping.
        def.angularDamping = 0.05f;
        b2Body* body = w.CreateBody(&def);
        AddCapsule(body, s.w, s.h);
        SetMass(body, 1);
        segments.push_back(body);
        raw.bodies.push_back(body);
    }
    for (int i = 0; i < kBoxes; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        const engine::Vec2 p = BoxPosition(i);
        def.position.Set(p.x, p.y);
        def.angularDamping = 0.05f;
        b2Body* body = w.CreateBody(&def);
        b2PolygonShape box;
        // Box2D takes half extents, so this is the same 0.8 square as on the layer side.
        box.SetAsBox(0.4f, 0.4f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
        SetMass(body, 1);
        raw.bodies.push_back(body);
    }
    for (std::size_t i = 0; i < std::size(kSegments); ++i) {
        const Segment& s = kSegments[i];
        if (s.parent < 0) continue;
        b2RevoluteJointDef jd;
        // Takes the hinge as a world point and derives both local anchors from the bodies' current
        // positions, so the bodies must already be in place.
        jd.Initialize(segments[static_cast<std::size_t>(s.parent)], segments[i],
                      b2Vec2(kFigureX + s.jx, kFigureY + s.jy));
        jd.enableLimit = true;
        // Box2D wants radians, while the layer's hinge is given the same 60 as degrees.
        jd.lowerAngle = -60 * b2_pi / 180;
        jd.upperAngle = 60 * b2_pi / 180;
        w.CreateJoint(&jd);
    }
    return raw;
}

// Splits the step so that the fastest awake body stays within 0.9 of Box2D's limits on movement
// and rotation per step, with at least 1 and at most 8 parts. At launch the speed is about 151,
// which is 3.03 units per 0.02 s; divided by 0.9 * 2 that is 1.68, so two sub-steps run. Returns
// the number taken.
int StepRaw(RawWorld& raw) {
    // The same sub-step rule as the layer, so that both do the same Box2D work.
    float fastest = 0;
    float fastest_turn = 0;
    for (b2Body* b : raw.bodies) {
        if (!b->IsAwake()) continue;
        fastest = std::max(fastest, b->GetLinearVelocity().Length());
        fastest_turn = std::max(fastest_turn, std::abs(b->GetAngularVelocity()));
    }
    const int n = std::min(
        8, std::max({1, static_cast<int>(std::ceil(fastest * kDt / (0.9f * b2_maxTranslation))),
                     static_cast<int>(std::ceil(fastest_turn * kDt / (0.9f * b2_maxRotation)))}));
    for (int i = 0; i < n; ++i) raw.world->Step(kDt / static_cast<float>(n), 8, 3);
    // Needed because automatic clearing is off; otherwise forces would carry over into the next
    // step.
    raw.world->ClearForces();
    return n;
}

void BM_Raw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RawWorld raw = BuildRawWorld();
        int sub_steps = 0;
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) sub_steps += StepRaw(raw);
        state.PauseTiming();
        // Reads a body, so it must come before the world is reset.
        benchmark::DoNotOptimize(raw.bodies.front()->GetPosition());
        state.counters["sub_steps"] = sub_steps;
        raw.world.reset();
        state.ResumeTiming();
    }
}

// Repeated and compared by median: the machine may be busy with other work.
BENCHMARK(BM_Raw)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
BENCHMARK(BM_Layer)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

// The two sides in turn, layer then bare, each on a fresh world; per pair the layer's time over
// the bare one's, so that both sides of a pair see the same machine. The median is printed.
double InterleavedRatio(int pairs) {
    std::vector<double> ratios;
    for (int p = 0; p < pairs; ++p) {
        auto e = MakeEngine();
        BuildLayerWorld(e->world());
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) e->RunFrames(1, kDt);
        const auto t1 = std::chrono::steady_clock::now();
        // The engine is gone before the bare world is built, and both happen between the timed
        // spans.
        e.reset();
        RawWorld raw = BuildRawWorld();
        const auto t2 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) StepRaw(raw);
        const auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(raw.bodies.front()->GetPosition());
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t3 - t2).count());
    }
    std::sort(ratios.begin(), ratios.end());
    // Needs at least one pair. With 9 the middle is index 4; an even count would give the upper of
    // the two middle values.
    return ratios[ratios.size() / 2];
}

// Keeps each benchmark's time per iteration to print the ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Measured by new runs rather than taken from the table, so it is printed whichever benchmarks
    // the command line selects.
    std::printf("ratio layer/raw: %.3f (median of 9 interleaved pairs; goal at most 1.3)\n",
                InterleavedRatio(9));
    benchmark::Shutdown();
    return 0;
}
