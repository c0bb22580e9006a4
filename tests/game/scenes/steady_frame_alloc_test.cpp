// A steady frame allocates nothing: the whole game, drawing every frame into the off-screen
// surface, is run through the places a player spends most time in, and heap allocations on the
// main thread are counted by a replaced global operator new (counting, not timing).

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/automation/script_runner.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"
#include "engine/ui/image.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"
#include "game/hazards/vehicle.h"
#include "game/scenes/game_engine.h"
#include "tests/support/temp_dir.h"

namespace {

// Only the thread that armed the counter is counted: worker threads may fill caches.
thread_local bool counting = false;
std::atomic<long> allocations{0};

// A place for a debugger's breakpoint: `break CountedAllocation` shows who allocated.
[[gnu::noinline]] void CountedAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    asm volatile("");
}

void* Allocate(std::size_t size) {
    if (counting) CountedAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (counting) CountedAllocation();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kCountedFrames = 300;
constexpr int kSettleFrames = 60;  // the first second may fill caches

class SteadyFrameAllocTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetStatics();
        engine::Log::SetQuiet(true);
        engine::Assets::SetRoot("assets");
        game::GameEngineOptions options;
        options.headless = true;
        options.draw = true;  // every frame drawn, as in a window
        options.store = std::make_unique<engine::MemoryStore>();
        options.device = std::make_unique<engine::FakeDevice>();
        engine::AssetErrors errors;
        engine_ = game::BuildGameEngine(options, errors);
        ASSERT_TRUE(errors.empty()) << errors.messages().front();
    }
    void TearDown() override {
        engine_.reset();
        engine::ResetStatics();
    }

    /// Runs `frames` frames and returns the allocations of each. A frame that shows a string
    /// never drawn before (a clock ticking over a second, a score counting up) pays for that
    /// text's picture, and one that draws art at a size not drawn before (the camera zooming
    /// out) pays for its raster; such frames are left out and counted in `new_pictures`.
    std::vector<long> Count(int frames) {
        std::vector<long> per_frame;
        per_frame.reserve(static_cast<std::size_t>(frames));
        engine::RenderDevice& device = engine::RenderSystem::current()->device();
        for (int i = 0; i < frames; ++i) {
            const auto pictures = [&device] {
                return device.texts().build_count() + device.sprites().raster_count();
            };
            const auto built = pictures();
            allocations = 0;
            counting = true;
            engine_->RunFrames(1);
            counting = false;
            if (pictures() != built) {
                ++new_pictures;
                continue;
            }
            per_frame.push_back(allocations.load());
        }
        return per_frame;
    }
    int new_pictures = 0;

    void ExpectNone(const std::vector<long>& per_frame, const char* what) {
        long total = 0;
        int first = -1;
        for (std::size_t i = 0; i < per_frame.size(); ++i) {
            total += per_frame[i];
            if (per_frame[i] && first < 0) first = static_cast<int>(i);
        }
        EXPECT_EQ(total, 0) << what << ": " << total << " allocations in " << per_frame.size()
                            << " frames, the first in frame " << first << " ("
                            << (first >= 0 ? per_frame[static_cast<std::size_t>(first)] : 0)
                            << "); per frame:" << testing::PrintToString(per_frame);
    }

    void LoadSandbox() {
        engine_->scenes().LoadSceneFileNow("scenes/run_sandbox.json");
        engine_->RunFrames(kSettleFrames);
    }
    void Launch(float gauge) {
        game::IngamePopup* hud = game::UIController::instace->IngamePopup.get();
        hud->img_force->fill_amount = gauge;
        hud->BtnStartUp();
    }

    /// Runs script commands against the game (taps, holds, store values).
    void Script(const std::string& commands) {
        engine::test::TempDir out;
        engine::ScriptRunner runner(*engine_, game::MakeScriptHooks(*engine_), out.path());
        ASSERT_EQ(runner.RunText(commands, "alloc test"), 0) << runner.failure();
    }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SteadyFrameAllocTest, HomeScreen) {
    engine_->scenes().LoadSceneNow(1);
    engine_->RunFrames(kSettleFrames * 3);  // the splash hands over, the home screen animates in
    ExpectNone(Count(kCountedFrames), "home screen");
    EXPECT_LT(new_pictures, 10) << "the home screen keeps drawing new texts";
}

TEST_F(SteadyFrameAllocTest, StandingFigure) {
    LoadSandbox();
    ExpectNone(Count(kCountedFrames), "standing figure");
}

// One run at full gauge: the flight up to the brick wall, then (bones broken, the figure
// lying still) the rest until the results screen opens, and that screen once it is in.
TEST_F(SteadyFrameAllocTest, FlightRestAndResults) {
    LoadSandbox();
    Launch(1);
    // Half a second after the push the figure meets the level's first obstacle and breaks;
    // the flight before it is what stays steady.
    // In flight the figure enters zones and the camera starts its zoom: those frames make the
    // new pair's contact record and the tween, once each. Every other frame is steady.
    engine_->RunFrames(10);
    const std::vector<long> flight = Count(30);
    const long allocating = std::count_if(flight.begin(), flight.end(), [](long n) { return n > 0; });
    EXPECT_LE(allocating, 3) << "flight: " << testing::PrintToString(flight);
    game::Stickman* figure = game::Stickman::instance.get();
    for (int i = 0; i < 600 && !figure->endgame; ++i) engine_->RunFrames(1);
    ASSERT_TRUE(figure->endgame);
    engine_->RunFrames(kSettleFrames);  // the results screen animates in
    ExpectNone(Count(kCountedFrames), "results screen over the figure at rest");
}

// A vehicle run through the game's own screens: the bike waits on the start line with its
// rider seated (the level's mission panel already come and gone), then rides off at full gauge.
TEST_F(SteadyFrameAllocTest, VehicleRun) {
    engine_->scenes().LoadSceneNow(1);
    Script("wait-until 8 expect-active HomePopup true\nwait 1.2\ntap btn_play\nwait 0.5\n"
           "set-store vehicle_use 7\ntap LevelPopup.btn_levels[0]\nwait 9\n"
           "expect-active IngamePopup true\nexpect-field Vehicle.is_launched == false");
    ExpectNone(Count(kCountedFrames), "vehicle on the start line");
    Script("hold btn_start 1\nexpect-field Vehicle.is_launched == true");
    const std::vector<long> ride = Count(30);
    const long allocating = std::count_if(ride.begin(), ride.end(), [](long n) { return n > 0; });
    EXPECT_LE(allocating, 3) << "vehicle ride: " << testing::PrintToString(ride);
}

}  // namespace
