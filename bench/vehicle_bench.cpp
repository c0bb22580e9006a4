// Cost of a vehicle crash: the deadtruck (the heaviest vehicle, with the most pieces) is
// launched at full gauge into a wall with a stack of crates on a long flat ground, breaks up
// and throws its rider; 0.5 s before the contact to 4 s after it, one physics step per frame.
// Every frame of the whole game (components, sequences, tweens, the physics layer, contact
// dispatch; drawing off) is timed, and so is the part of it spent inside Box2D's own Step.
// Prints the median frame cost, the median Box2D step and their ratio (goal: at most 1.5).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/engine.h"
#include "engine/core/prefab.h"
#include "engine/core/statics.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/scenes/game_engine.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kWallX = 60;
constexpr int kCrates = 12;
constexpr int kFramesAfterContact = 200;  // 4 s
constexpr int kFramesBeforeContact = 25;
constexpr int kMaxApproachFrames = 600;

struct Run {
    std::vector<double> frame_seconds;
    std::vector<double> box2d_seconds;
    int pieces = 0;
};

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::ResetStatics();
    engine::Log::SetQuiet(true);
    engine::Assets::SetRoot("assets");
    game::GameEngineOptions options;
    options.headless = true;
    options.draw = false;
    options.store = std::make_unique<engine::MemoryStore>();
    options.device = std::make_unique<engine::FakeDevice>();
    engine::AssetErrors errors;
    auto e = game::BuildGameEngine(options, errors);
    for (const auto& m : errors.messages()) std::fprintf(stderr, "%s\n", m.c_str());
    return e;
}

void BuildLevel(engine::World& world) {
    engine::GameObject* ground = world.CreateGameObject("ground");
    ground->set_tag("ground");
    ground->AddComponent<engine::EdgeCollider2D>()->set_points({{400, 0}, {-100, 0}});
    engine::GameObject* wall = world.CreateGameObject("wall");
    wall->transform()->set_position(engine::Vec3(kWallX, 4, 0));
    wall->AddComponent<engine::BoxCollider2D>()->set_size({2, 8});
    for (int i = 0; i < kCrates; ++i) {
        engine::GameObject* crate = world.CreateGameObject("crate");
        crate->transform()->set_position(engine::Vec3(kWallX + 3 + static_cast<float>(i % 3) * 1.6f,
                                                      0.75f + static_cast<float>(i / 3) * 1.5f, 0));
        crate->AddComponent<engine::Rigidbody2D>()->set_mass(3);
        crate->AddComponent<engine::BoxCollider2D>()->set_size({1.5f, 1.5f});
    }
}

template <class Fn>
double Timed(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Run CrashOnce() {
    Run run;
    auto e = MakeEngine();
    BuildLevel(e->world());
    auto prefab = engine::Assets::Load<engine::Prefab>("templates/vehicles/deadtruck.json");
    engine::GameObject* root = prefab->Instantiate();
    root->transform()->set_position(engine::Vec3(0, 5, 0));
    auto* pairing = root->GetComponent<game::StickVehicle>();
    e->RunFrames(100, kDt);  // falls onto the ground and settles; seated after 1 s
    game::Vehicle* truck = pairing->vehicle.get();
    truck->AddVelocity(pairing->gas_force_x * 2);  // the launch at full gauge
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    int after = -1;
    for (int frame = 0; frame < kMaxApproachFrames + kFramesAfterContact; ++frame) {
        if (after < 0 && truck->impact_completed) after = 0;
        const bool near = truck->transform()->position().x > kWallX - 12;
        const double seconds = Timed([&] { e->RunFrames(1, kDt); });
        if (near || after >= 0) {
            run.frame_seconds.push_back(seconds);
            run.box2d_seconds.push_back(physics->last_box2d_seconds());
        }
        if (after >= 0 && ++after > kFramesAfterContact) break;
    }
    for (auto* g : e->world().AllObjects(false)) {
        run.pieces += g->GetComponent<engine::Rigidbody2D>() != nullptr;
    }
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_DeadtruckCrash(benchmark::State& state) {
    std::vector<double> frames, box2d;
    int bodies = 0;
    for (auto _ : state) {
        Run run = CrashOnce();
        frames.insert(frames.end(), run.frame_seconds.begin(), run.frame_seconds.end());
        box2d.insert(box2d.end(), run.box2d_seconds.begin(), run.box2d_seconds.end());
        bodies = run.pieces;
    }
    const double frame = Median(frames);
    const double step = Median(box2d);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["bodies"] = bodies;
    state.counters["median_frame_us"] = frame * 1e6;
    state.counters["median_box2d_us"] = step * 1e6;
    state.counters["ratio"] = step > 0 ? frame / step : 0;
    std::printf(
        "deadtruck crash: %zu frames, %d bodies, median frame %.1f us, median Box2D step "
        "%.1f us, ratio frame/Box2D %.2f (goal <= 1.5)\n",
        frames.size(), bodies, frame * 1e6, step * 1e6, step > 0 ? frame / step : 0.0);
}

BENCHMARK(BM_DeadtruckCrash)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
