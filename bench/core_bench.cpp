// What the component model costs per frame: one engine frame of 2,000 objects, each with one
// component that does a little work in Update, against a bare loop that calls one virtual
// function on 2,000 plain objects doing the same work. The bare call is a real virtual call:
// the objects are hidden from the optimiser and the function is never inlined, so the compiler
// cannot turn the loop into a load-add-store. The two sides run in turn, frame against loop,
// and the ratio printed is the median of those interleaved pairs (goal: at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/engine.h"
#include "engine/platform/memory_store.h"
#include "engine/platform/system_device.h"

namespace {

constexpr int kObjects = 2000;

float sink = 0;

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner)

public:
    float angle = 0;
    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Update() override { angle += engine::Time::delta_time() * 90.0f; }
};

struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update(float dt) = 0;
};
struct BareSpinner : BareBase {
    float angle = 0;
    [[gnu::noinline]] void Update(float dt) override { angle += dt * 90.0f; }
};

// 2,000 plain objects behind pointers the optimiser cannot see through.
std::vector<std::unique_ptr<BareBase>> MakeBareObjects() {
    std::vector<std::unique_ptr<BareBase>> objects;
    for (int i = 0; i < kObjects; ++i) {
        BareBase* o = new BareSpinner();
        benchmark::DoNotOptimize(o);
        objects.emplace_back(o);
    }
    return objects;
}

void RunBare(std::vector<std::unique_ptr<BareBase>>& objects, float dt) {
    for (auto& o : objects) {
        BareBase* p = o.get();
        benchmark::DoNotOptimize(p);
        p->Update(dt);
    }
    benchmark::ClobberMemory();
}


std::unique_ptr<engine::Engine> MakeEngine(int objects = kObjects) {
    engine::EngineConfig config;
    config.clock = std::make_unique<engine::ManualClock>();
    config.store = std::make_unique<engine::MemoryStore>();
    config.device = std::make_unique<engine::SystemDevice>();
    auto engine = std::make_unique<engine::Engine>(std::move(config));
    for (int i = 0; i < objects; ++i) {
        engine->world().CreateGameObject("spinner")->AddComponent<Spinner>();
    }
    engine->RunFrames(2);
    return engine;
}

// Real time per iteration of each repetition, by benchmark; the median is reported.
std::vector<double> engine_runs, empty_runs, bare_runs;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_EngineFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    for (auto _ : state) engine->RunFrames(1);
}

// The frame's fixed cost (clocks, phases, sequences, tweens, scene checks) with no objects.
void BM_EmptyFrame(benchmark::State& state) {
    auto engine = MakeEngine(0);
    for (auto _ : state) engine->RunFrames(1);
}

void BM_BareLoop(benchmark::State& state) {
    auto objects = MakeBareObjects();
    for (auto _ : state) RunBare(objects, 1.0f / 60.0f);
    sink += static_cast<BareSpinner*>(objects[0].get())->angle;
}

// Frame and bare loop in turn; per pair the frame's time over the loop's.
double InterleavedMedianRatio(int pairs) {
    auto engine = MakeEngine();
    auto objects = MakeBareObjects();
    float dt = 1.0f / 60.0f;
    benchmark::DoNotOptimize(dt);
    std::vector<double> ratios;
    constexpr int kRounds = 20;  // each side repeated, so that one sample is well above the clock's grain
    for (int i = 0; i < pairs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kRounds; ++k) engine->RunFrames(1);
        const auto t1 = std::chrono::steady_clock::now();
        for (int k = 0; k < kRounds; ++k) RunBare(objects, dt);
        const auto t2 = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    return Median(ratios);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // With --benchmark_repetitions the aggregates (mean, median, ...) come too; only
            // the median counts.
            // Without --benchmark_report_aggregates_only they come with every repetition.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const double ns = run.GetAdjustedRealTime();
            const std::string name = run.benchmark_name();
            if (name.find("EngineFrame") != std::string::npos) engine_runs.push_back(ns);
            if (name.find("EmptyFrame") != std::string::npos) empty_runs.push_back(ns);
            if (name.find("BareLoop") != std::string::npos) bare_runs.push_back(ns);
        }
    }
};

}  // namespace

BENCHMARK(BM_EngineFrame);
BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_BareLoop);

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine_ns = Median(engine_runs);
    const double empty_ns = Median(empty_runs);
    const double bare_ns = Median(bare_runs);
    if (bare_ns > 0) {
        std::printf("ratio frame/bare: %.2f (median of interleaved pairs: a frame of %d objects "
                    "with an Update component against a virtual call on as many plain objects; "
                    "goal <= 2)\n",
                    InterleavedMedianRatio(201), kObjects);
        std::printf("of which the frame's fixed cost with no objects: %.0f ns; per object: %.2f ns "
                    "against %.2f ns bare\n",
                    empty_ns, (engine_ns - empty_ns) / kObjects, bare_ns / kObjects);
    }
    benchmark::Shutdown();
    return 0;
}
