// What recording a run costs: the sandbox run of run_bench (full gauge into the brick wall, to
// the end of the countdown), once with the run container's recorder on and once with it
// switched off, alternating. Prints the median frame cost of each, their ratio (goal: at most
// 1.02), the cost of one recorded step timed alone against a frame, the recording's bytes per
// second of run and the recorder's fixed buffer size.

#include <chrono>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "bench/game_bench.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/replay_recorder.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kMaxFrames = 1500;

struct Run {
    bench::FrameTimes times;
    double record_step_seconds = 0;  // one RecordStep of the run's last world
    double bytes_per_second = 0;
    std::size_t buffer_bytes = 0;
};

Run RunOnce(bool record) {
    Run run;
    auto e = bench::MakeGameEngine();
    e->scenes().LoadSceneFileNow("scenes/run_sandbox.json");
    e->RunFrames(60, kDt);
    game::ReplayRecorder* recorder = game::ReplayRecorder::instance.get();
    if (recorder) recorder->set_enabled(record);
    game::Stickman* figure = game::Stickman::instance.get();
    game::IngamePopup* hud = game::UIController::instace->IngamePopup.get();
    hud->img_force->fill_amount = 1;
    hud->BtnStartUp();
    for (int frame = 0; frame < kMaxFrames && !figure->endgame; ++frame) run.times.Frame(*e, kDt);
    if (recorder && record) {
        run.bytes_per_second = recorder->bytes_per_step() / kDt;
        run.buffer_bytes = recorder->buffer_bytes();
        // The recorder's own share, timed alone: frame medians of a shared machine wander by
        // more than the 2 % being looked for.
        constexpr int kCalls = 2000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) recorder->RecordStep();
        run.record_step_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCalls;
    }
    return run;
}

void BM_RecordingCost(benchmark::State& state) {
    bench::FrameTimes with, without;
    Run last;
    for (auto _ : state) {
        without.Append(RunOnce(false).times);
        last = RunOnce(true);
        with.Append(last.times);
    }
    const double on = bench::Median(with.frame_seconds);
    const double off = bench::Median(without.frame_seconds);
    const double ratio = off > 0 ? on / off : 0;
    state.counters["median_frame_us_recording"] = on * 1e6;
    state.counters["median_frame_us_not_recording"] = off * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["bytes_per_second"] = last.bytes_per_second;
    const double share = off > 0 ? last.record_step_seconds / off : 0;
    state.counters["record_step_share"] = share;
    std::printf(
        "recording: median frame %.1f us recording, %.1f us not recording, ratio %.3f (goal <= "
        "1.02); one recorded step alone %.2f us = %.2f %% of a frame; %.0f bytes per second of "
        "run; buffers %.2f MB\n",
        on * 1e6, off * 1e6, ratio, last.record_step_seconds * 1e6, share * 100,
        last.bytes_per_second, static_cast<double>(last.buffer_bytes) / (1 << 20));
}

BENCHMARK(BM_RecordingCost)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
