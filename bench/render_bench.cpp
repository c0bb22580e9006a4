// What drawing costs per frame: a busy world (400 sprites, 60 world texts, 4 particle systems
// of 200 particles) drawn into the headless software surface at 1280 x 720, against the same
// frames with drawing switched off. Frames per second are printed as the "fps" counter.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A complete engine with a crowded scene is built and warmed up in the constructor, and Run then
// advances it frame by frame while turning sprites and rewriting texts. The three benchmarks share
// Frames, which differs only in whether drawing is on and whether sprites are rotated. The raw
// pointers kept here refer to objects inside the engine and are valid only while it exists.
struct BusyWorld {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;
    std::vector<engine::TextMesh*> texts;
    std::vector<engine::Transform*> movers;
    int frame = 0;

    explicit BusyWorld(bool rotated) {
        // Several benchmarks build a world in the same process, so each starts by dropping the
        // static state left by the one before.
        engine::ResetStatics();
        engine::Log::SetQuiet(true);
        engine::Assets::SetRoot("assets");
        engine::EngineConfig config;
        config.clock = std::make_unique<engine::ManualClock>();
        config.store = std::make_unique<engine::MemoryStore>();
        config.device = std::make_unique<engine::FakeDevice>();
        engine = std::make_unique<engine::Engine>(std::move(config));
        engine::RegisterRenderComponents();
        render = engine->AddSystem(std::make_unique<engine::RenderSystem>(
            engine::RenderDevice::CreateHeadless(1280, 720)));
        engine::World& world = engine->world();

        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<engine::Camera>()->set_orthographic_size(10);

        // The list may be empty; the test in the loop then avoids a division by zero and makes all
        // 400 sprites simple shapes.
        const std::vector<std::string> art = engine::Assets::List("art/vehicles", ".svg");
        for (int i = 0; i < 400; ++i) {
            engine::GameObject* g = world.CreateGameObject("sprite");
            g->transform()->set_position(
                {engine::Random::Range(-17.0f, 17.0f), engine::Random::Range(-9.5f, 9.5f), 0});
            if (rotated) {
                g->transform()->set_local_euler_angles({0, 0, engine::Random::Range(0.0f, 360.0f)});
            }
            auto* r = g->AddComponent<engine::SpriteRenderer>();
            // Spreads the sprites over sorting orders 0 to 4, so art and shapes are mixed in each.
            r->set_sorting_order(i % 5);
            // Two in three are art, the rest simple shapes.
            if (i % 3 != 2 && !art.empty()) {
                // The files are used in turn, starting again after the last. With art present, 267
                // of the 400 sprites take this branch.
                r->set_sprite(engine::AssetRef<engine::Sprite>(
                    art[i % art.size()],
                    engine::Assets::Load<engine::Sprite>(art[i % art.size()])));
                r->set_size({1.5f, 1.5f});
            } else {
                // Odd numbers become circles and even ones boxes: sprite 2 is a box, sprite 5 a
                // circle.
                r->set_shape(i % 2 ? engine::ShapeKind::Circle : engine::ShapeKind::RoundedBox);
                r->set_size({1.2f, 0.8f});
                r->set_color(engine::Color{0.3f, 0.6f, 0.9f, 1});
            }
            // One in four, so 100 sprites turn in a rotated world and none in an upright one.
            if (rotated && i % 4 == 0) movers.push_back(g->transform());
        }
        for (int i = 0; i < 60; ++i) {
            engine::GameObject* g = world.CreateGameObject("text");
            // Ten columns by six rows, with integer division for the row: text 25 is at column 5,
            // row 2, which is (1.5, -2).
            g->transform()->set_position({-15.0f + (i % 10) * 3.3f, -8.0f + (i / 10) * 3.0f, -1});
            auto* t = g->AddComponent<engine::TextMesh>();
            t->set_text("Score " + std::to_string(i * 100));
            t->set_font_size(0.5f);
            texts.push_back(t);
        }
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* g = world.CreateGameObject("effect");
            // The effect is set up while inactive and switched on last, so it first runs with all
            // its settings in place.
            g->SetActive(false);
            g->transform()->set_position({-12.0f + i * 8.0f, 0, -2});
            auto* p = g->AddComponent<engine::ParticleSystem>();
            p->set_looping(true);
            p->set_rate_over_time(200);
            // Equal bounds give each particle exactly one second, and at 200 per second this holds
            // about 200 alive per system.
            p->set_lifetime(Vec2(1, 1));
            p->set_start_speed(Vec2(1, 4));
            p->set_start_color(engine::Color{1, 0.8f, 0.2f, 1});
            g->SetActive(true);
        }
        Run(90);  // particle systems fill up to about 200 each, art is rasterised
    }
    ~BusyWorld() {
        // The engine has to go first by hand: a member is destroyed only after this body ends,
        // which would be after the statics were reset.
        engine.reset();
        engine::ResetStatics();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counts on across calls, warm-up included, so the texts keep getting new numbers.
            ++frame;
            // Some motion and a few changing texts, as in a run with a score counting up.
            for (engine::Transform* t : movers) {
                t->set_local_euler_angles(t->local_euler_angles() + Vec3(0, 0, 1));
            }
            for (int k = 0; k < 3; ++k) {
                // Three neighbouring texts per frame, wrapping at 60: frame 1 changes 3 to 5,
                // frame 20 changes 0 to 2. A given text is rewritten every 20 frames.
                engine::TextMesh* t = texts[static_cast<std::size_t>((frame * 3 + k) % 60)];
                t->set_text("Score " + std::to_string(frame));
            }
            engine->RunFrames(1);
        }
    }
};

void Frames(benchmark::State& state, bool draw, bool rotated) {
    BusyWorld world(rotated);
    // Set after the constructor's warm-up, which lies outside the timed loop.
    world.render->set_rendering_enabled(draw);
    for (auto _ : state) world.Run(1);
    int particles = 0;
    for (auto* p : engine::FindObjectsOfType<engine::ParticleSystem>())
        particles += p->particle_count();
    // The rate flag divides the frame count by the measured time: 120 frames in 2 seconds show as
    // 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = world.render->drawn_count();
    state.counters["particles"] = particles;
}

// Sprites at every angle: the software renderer's slowest case (textured triangles).
void BM_FrameDrawn(benchmark::State& state) {
    Frames(state, true, true);
}
// Upright sprites: SDL copies axis-aligned quads as rectangles, much faster.
void BM_FrameDrawnUpright(benchmark::State& state) {
    Frames(state, true, false);
}
// Uses the same rotated, moving world as BM_FrameDrawn, so the difference between the two is the
// cost of drawing.
void BM_FrameNotDrawn(benchmark::State& state) {
    Frames(state, false, true);
}

BENCHMARK(BM_FrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDrawnUpright)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameNotDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
