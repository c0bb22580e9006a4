// Cost of a vehicle crash: the deadtruck (the heaviest vehicle, with the most pieces) is
// launched at full gauge into a wall with a stack of crates on a long flat ground, breaks up
// and throws its rider; 0.5 s before the contact to 4 s after it, one physics step per frame.
// Every frame of the whole game (components, sequences, tweens, the physics layer, contact
// dispatch; drawing off) is timed, and so is the part of it spent inside Box2D's own Step.
// Prints the median frame cost, the median Box2D step and their ratio (goal: at most 1.5).

#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_bench.h"
#include "engine/core/core.h"
#include "engine/core/prefab.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kWallX = 60;
constexpr int kCrates = 12;
constexpr int kFramesAfterContact = 200;  // 4 s
constexpr int kMaxApproachFrames = 600;

struct Run {
    bench::FrameTimes times;
    int pieces = 0;
};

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

Run CrashOnce() {
    Run run;
    auto e = bench::MakeGameEngine();
    BuildLevel(e->world());
    auto prefab = engine::Assets::Load<engine::Prefab>("templates/vehicles/deadtruck.json");
    engine::GameObject* root = prefab->Instantiate();
    root->transform()->set_position(engine::Vec3(0, 5, 0));
    auto* pairing = root->GetComponent<game::StickVehicle>();
    e->RunFrames(100, kDt);  // falls onto the ground and settles; seated after 1 s
    game::Vehicle* truck = pairing->vehicle.get();
    truck->AddVelocity(pairing->gas_force_x * 2);  // the launch at full gauge
    int after = -1;
    for (int frame = 0; frame < kMaxApproachFrames + kFramesAfterContact; ++frame) {
        if (after < 0 && truck->impact_completed) after = 0;
        const bool near = truck->transform()->position().x > kWallX - 12;
        run.times.Frame(*e, kDt, near || after >= 0);
        if (after >= 0 && ++after > kFramesAfterContact) break;
    }
    for (auto* g : e->world().AllObjects(false)) {
        run.pieces += g->GetComponent<engine::Rigidbody2D>() != nullptr;
    }
    return run;
}

void BM_DeadtruckCrash(benchmark::State& state) {
    bench::FrameTimes all;
    int bodies = 0;
    for (auto _ : state) {
        Run run = CrashOnce();
        all.Append(run.times);
        bodies = run.pieces;
    }
    const std::size_t frames = all.frame_seconds.size();
    const double frame = bench::Median(all.frame_seconds);
    const double step = bench::Median(all.box2d_seconds);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["bodies"] = bodies;
    state.counters["median_frame_us"] = frame * 1e6;
    state.counters["median_box2d_us"] = step * 1e6;
    state.counters["ratio"] = step > 0 ? frame / step : 0;
    std::printf(
        "deadtruck crash: %zu frames, %d bodies, median frame %.1f us, median Box2D step "
        "%.1f us, ratio frame/Box2D %.2f (goal <= 1.5)\n",
        frames, bodies, frame * 1e6, step * 1e6, step > 0 ? frame / step : 0.0);
}

BENCHMARK(BM_DeadtruckCrash)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
