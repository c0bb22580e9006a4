// Cost of a run on foot: the sandbox scene (level 0, the figure on its marker, the in-game
// screen open) is launched at full gauge; the figure flies into the brick wall, falls, comes
// to rest and the 3-2-1 countdown ends the run. One physics step per frame; every frame of the
// whole game (components, sequences, tweens, UI layout, the physics layer, contact dispatch;
// drawing off) is timed from the release to the end of the run, and so is the part of it spent
// inside Box2D's own Step. Prints the median frame cost, the median Box2D step and their ratio
// (goal: at most 1.5).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/scenes/game_engine.h"
#include "game/screens/ui_controller.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kMaxFrames = 1500;  // 30 s: a run ends long before

struct Run {
    std::vector<double> frame_seconds;
    std::vector<double> box2d_seconds;
    float score = 0;
    int bodies = 0;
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
    return game::BuildGameEngine(options, errors);
}

template <class Fn>
double Timed(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Run RunOnce() {
    Run run;
    auto e = MakeEngine();
    e->scenes().LoadSceneFileNow("scenes/run_sandbox.json");
    e->RunFrames(60, kDt);  // the figure stands, the pose arrows come up
    game::Stickman* figure = game::Stickman::instance.get();
    game::IngamePopup* hud = game::UIController::instace->IngamePopup.get();
    hud->img_force->fill_amount = 1;
    hud->BtnStartUp();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    for (int frame = 0; frame < kMaxFrames && !figure->endgame; ++frame) {
        run.frame_seconds.push_back(Timed([&] { e->RunFrames(1, kDt); }));
        run.box2d_seconds.push_back(physics->last_box2d_seconds());
    }
    run.score = figure->get_score;
    run.bodies = static_cast<int>(physics->body_count());
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_RunOnFoot(benchmark::State& state) {
    std::vector<double> frames, box2d;
    Run last;
    for (auto _ : state) {
        last = RunOnce();
        frames.insert(frames.end(), last.frame_seconds.begin(), last.frame_seconds.end());
        box2d.insert(box2d.end(), last.box2d_seconds.begin(), last.box2d_seconds.end());
    }
    const double frame = Median(frames);
    const double step = Median(box2d);
    const double ratio = step > 0 ? frame / step : 0;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["bodies"] = last.bodies;
    state.counters["median_frame_us"] = frame * 1e6;
    state.counters["median_box2d_us"] = step * 1e6;
    state.counters["ratio"] = ratio;
    std::printf(
        "run on foot: %zu frames, %d bodies, score %.0f, median frame %.1f us, median "
        "Box2D step %.1f us, ratio frame/Box2D %.2f (goal <= 1.5)\n",
        frames.size(), last.bodies, last.score, frame * 1e6, step * 1e6, ratio);
}

BENCHMARK(BM_RunOnFoot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
