// Cost of a run on foot: the sandbox scene (level 0, the figure on its marker, the in-game
// screen open) is launched at full gauge; the figure flies into the brick wall, falls, comes
// to rest and the 3-2-1 countdown ends the run. One physics step per frame; every frame of the
// whole game (components, sequences, tweens, UI layout, the physics layer, contact dispatch;
// drawing off) is timed from the release to the end of the run, and so is the part of it spent
// inside Box2D's own Step. Prints the median frame cost, the median Box2D step and their ratio
// (goal: at most 1.5).

#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_bench.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kMaxFrames = 1500;  // 30 s: a run ends long before

struct Run {
    bench::FrameTimes times;
    float score = 0;
    int bodies = 0;
};

Run RunOnce() {
    Run run;
    auto e = bench::MakeGameEngine();
    e->scenes().LoadSceneFileNow("scenes/run_sandbox.json");
    e->RunFrames(60, kDt);  // the figure stands, the pose arrows come up
    game::Stickman* figure = game::Stickman::instance.get();
    game::IngamePopup* hud = game::UIController::instace->IngamePopup.get();
    hud->img_force->fill_amount = 1;
    hud->BtnStartUp();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
    for (int frame = 0; frame < kMaxFrames && !figure->endgame; ++frame) {
        run.times.Frame(*e, kDt);
    }
    run.score = figure->get_score;
    run.bodies = static_cast<int>(physics->body_count());
    return run;
}

void BM_RunOnFoot(benchmark::State& state) {
    bench::FrameTimes all;
    Run last;
    for (auto _ : state) {
        last = RunOnce();
        all.Append(last.times);
    }
    const std::size_t frames = all.frame_seconds.size();
    const double frame = bench::Median(all.frame_seconds);
    const double step = bench::Median(all.box2d_seconds);
    const double ratio = step > 0 ? frame / step : 0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["bodies"] = last.bodies;
    state.counters["median_frame_us"] = frame * 1e6;
    state.counters["median_box2d_us"] = step * 1e6;
    state.counters["ratio"] = ratio;
    std::printf(
        "run on foot: %zu frames, %d bodies, score %.0f, median frame %.1f us, median "
        "Box2D step %.1f us, ratio frame/Box2D %.2f (goal <= 1.5)\n",
        frames, last.bodies, last.score, frame * 1e6, step * 1e6, ratio);
}

BENCHMARK(BM_RunOnFoot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
