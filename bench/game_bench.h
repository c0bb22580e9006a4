#pragma once

// What the game benchmarks share: a headless game engine with drawing off, and frame timings
// kept next to the part of each frame spent inside Box2D's own Step.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "game/scenes/game_engine.h"

namespace bench {

/// The whole game as a fresh process has it, headless, not drawing, on a memory store.
inline std::unique_ptr<engine::Engine> MakeGameEngine() {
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

/// Seconds per frame, and the Box2D part of each.
struct FrameTimes {
    std::vector<double> frame_seconds;
    std::vector<double> box2d_seconds;

    /// Runs one frame of `dt`, recorded when `keep`.
    void Frame(engine::Engine& e, float dt, bool keep = true) {
        const auto start = std::chrono::steady_clock::now();
        e.RunFrames(1, dt);
        if (!keep) return;
        frame_seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        box2d_seconds.push_back(engine::PhysicsWorld::current()->last_box2d_seconds());
    }
    void Append(const FrameTimes& other) {
        frame_seconds.insert(frame_seconds.end(), other.frame_seconds.begin(),
                             other.frame_seconds.end());
        box2d_seconds.insert(box2d_seconds.end(), other.box2d_seconds.begin(),
                             other.box2d_seconds.end());
    }
};

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
