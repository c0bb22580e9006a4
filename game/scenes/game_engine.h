#pragma once

#include <memory>
#include <optional>

#include "engine/automation/script_runner.h"
#include "engine/core/asset_errors.h"
#include "engine/core/engine.h"
#include "engine/platform/ad_sdk.h"
#include "engine/platform/analytics.h"
#include "engine/platform/push_platform.h"

namespace game {

/// How to assemble the engine for the game.
struct GameEngineOptions {
    /// No window and no sound card: an off-screen surface, a silent mixer, a manual clock.
    bool headless = true;
    /// Draw frames (off in tests and benchmarks that never look; screenshots still draw).
    bool draw = true;
    int width = 1280;
    int height = 720;
    /// The window's place (none: centred) and full-screen state; windowed runs only.
    std::optional<int> x{}, y{};
    bool fullscreen = false;
    /// Required.
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Device> device;
    /// Default: a manual clock when headless, the system clock otherwise.
    std::unique_ptr<engine::Clock> clock;
    /// Platform services; default: the fakes (nothing loads, events are recorded).
    std::unique_ptr<engine::AdSdk> ad_sdk;
    std::unique_ptr<engine::Analytics> analytics;
    std::unique_ptr<engine::PushPlatform> push;
};

/// Registers every component type, asset loader and static reset of the engine and the game.
/// Safe to call more than once.
void RegisterAllComponents();

/// Builds an engine with every system (input, physics, audio, rendering, UI), the game's
/// component types, layer names, physics settings and the scene build list. Errors in the
/// designer data it reads are added to `errors`. The store, device and clock are moved out of
/// `options`; `options.headless` becomes true when no window could be opened.
std::unique_ptr<engine::Engine> BuildGameEngine(GameEngineOptions& options, engine::AssetErrors& errors);

/// The script runner's hooks for this engine: taps through the UI (then world colliders), texts
/// of labels and text meshes, screenshots through the renderer, and the game's dump sections.
engine::ScriptHooks MakeScriptHooks(engine::Engine& engine);

}  // namespace game
