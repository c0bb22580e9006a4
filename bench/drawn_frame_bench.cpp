// What a drawn frame costs: the sandbox run (level 0, the figure launched at full gauge into
// the brick wall, to the end of the run) with every frame drawn at 1280 x 720 into the headless
// software surface, as a window with the software renderer draws it, no PNG written. Against
// it, one full-screen texture copy on the same renderer: the least any frame can cost. Prints
// the median drawn frame, the median copy and their ratio (goal: at most 6).

#include <chrono>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game_bench.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMaxFrames = 1800;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One full-screen copy of a screen-sized picture, as the renderer presents a frame.
double FullScreenCopySeconds(engine::RenderDevice& device) {
    SDL_Renderer* r = device.sdl_renderer();
    engine::TexturePtr texture(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, device.width(),
                                                 device.height()));
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        SDL_RenderCopy(r, texture.get(), nullptr, nullptr);
        SDL_RenderFlush(r);
        times.push_back(Seconds(std::chrono::steady_clock::now() - t0));
    }
    return bench::Median(times);
}

void BM_DrawnRun(benchmark::State& state) {
    std::vector<double> frames, copies;
    for (auto _ : state) {
        auto e = bench::MakeGameEngine();
        auto* render = e->GetSystem<engine::RenderSystem>();
        render->set_rendering_enabled(true);
        e->scenes().LoadSceneFileNow("scenes/run_sandbox.json");
        e->RunFrames(60, kDt);
        game::IngamePopup* hud = game::UIController::instace->IngamePopup.get();
        hud->img_force->fill_amount = 1;
        hud->BtnStartUp();
        game::Stickman* figure = game::Stickman::instance.get();
        for (int i = 0; i < kMaxFrames && !figure->endgame; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            e->RunFrames(1, kDt);
            frames.push_back(Seconds(std::chrono::steady_clock::now() - t0));
            // The floor, taken between frames so that both see the same machine.
            if (i % 20 == 0) copies.push_back(FullScreenCopySeconds(render->device()));
        }
    }
    const double frame = bench::Median(frames), copy = bench::Median(copies);
    state.counters["median_frame_ms"] = frame * 1e3;
    state.counters["ratio"] = copy > 0 ? frame / copy : 0;
    std::printf("drawn run of level 0 at 1280x720: %zu frames, median frame %.2f ms, one "
                "full-screen copy %.3f ms, ratio frame/copy %.1f (goal <= 6)\n",
                frames.size(), frame * 1e3, copy * 1e3, copy > 0 ? frame / copy : 0);
}

BENCHMARK(BM_DrawnRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
