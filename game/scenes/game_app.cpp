/*
 * Turns the command-line choices into a running game and an exit code. RunApp sets the asset root
 * and seed, then either validates the assets and ends, or prepares the data folder, fills in the
 * platform services and builds the engine. A preview ends there; otherwise the level pictures are
 * refreshed, a first scene is loaded, and the autoplay bot, a script or the plain frame loop
 * drives the game. The order matters, because files are cleared and services chosen before the
 * engine takes them over.
 */
#include "game/scenes/game_app.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/automation/script_runner.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device_override.h"
#include "engine/platform/jsonl_analytics.h"
#include "engine/platform/local_push_platform.h"
#include "engine/platform/local_ad_sdk.h"
#include "engine/platform/memory_store.h"
#include "engine/platform/sqlite_store.h"
#include "engine/platform/system_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "game/screens/thumbnail_cache.h"
#include "game/scenes/asset_validator.h"
#include "game/scenes/game_engine.h"
#include "game/scenes/autoplay.h"
#include "game/scenes/level_launcher.h"
#include "game/scenes/level_preview.h"
#include "game/scenes/window_memory.h"
#include "game/screens/shop_pictures.h"

namespace game {

namespace {

std::filesystem::path DataDir(const AppOptions& options) {
    return options.data_dir.empty() ? engine::SqliteStore::DefaultDataDir()
                                    : std::filesystem::path(options.data_dir);
}

// SQLite keeps pending changes in side files next to the database, and a leftover journal could be
// applied to a new one of the same name, so they go too. Must run before the store is opened.
// Missing files are no error, and other failures are ignored.
void RemoveSavedGame(const std::filesystem::path& store_file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(store_file.string() + suffix, ec);
    }
}

// The memory store keeps the player's saved game out of the check. Sprite checking is switched on
// before the engine is built so that pictures loaded during the build are covered. The engine
// variable looks idle but must live on, as ValidateAssets needs a running engine.
int Validate() {
    engine::Sprite::SetCheckOnLoad(true);
    GameEngineOptions options;
    options.headless = true;
    options.draw = false;
    options.store = std::make_unique<engine::MemoryStore>();
    options.device = std::make_unique<engine::SystemDevice>();
    engine::AssetErrors errors;
    auto engine = BuildGameEngine(options, errors);
    std::vector<std::string> messages = errors.messages();
    for (auto& m : ValidateAssets()) messages.push_back(std::move(m));
    for (const auto& m : messages) std::printf("%s\n", m.c_str());
    if (messages.empty()) {
        std::printf("assets: no errors\n");
        return 0;
    }
    std::printf("assets: %zu error(s)\n", messages.size());
    return 1;
}

bool WriteScreenshot(engine::Engine& engine, const std::filesystem::path& path) {
    auto* render = engine.GetSystem<engine::RenderSystem>();
    if (!render) return false;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Draws a frame of its own, because headless runs normally have rendering switched off and the
    // surface would hold no current picture.
    render->DrawFrame();
    const bool ok = render->device().SavePng(path.string());
    if (ok) std::printf("screenshot: %s\n", path.string().c_str());
    return ok;
}

// "3" becomes levels/level_03.json, "level_03" gets the folder and ending added, and text with a
// slash is used as it is. Only one to three digits count as a number, which also keeps std::stoi
// in range; "1234" is taken as a file name.
std::string LevelTemplatePath(const std::string& level) {
    if (level.find('/') != std::string::npos) return level;
    if (!level.empty() && std::all_of(level.begin(), level.end(), ::isdigit) && level.size() <= 3) {
        return fmt::format("levels/level_{:02d}.json", std::stoi(level));
    }
    return "levels/" + level + ".json";
}

int Preview(engine::Engine& engine, const AppOptions& options) {
    const std::string path = LevelTemplatePath(options.preview_level);
    const auto size = options.size.value_or(std::pair{1600, 800});
    if (!RenderLevelPreview(engine, path, options.preview_out, size.first, size.second)) {
        std::fprintf(stderr, "preview: could not render %s\n", path.c_str());
        return 1;
    }
    std::printf("preview: %s\n", options.preview_out.c_str());
    return 0;
}

// The level list's pictures come from the levels themselves, rendered once per change.
void RefreshLevelThumbnails(engine::Engine& engine) {
    std::vector<std::string> levels;
    for (const std::string& path : engine::Assets::List("levels", ".json")) {
        // rfind with position 0 can match only at the start, so this is a prefix test; other JSON
        // files in the folder get no picture.
        if (std::filesystem::path(path).filename().string().rfind("level_", 0) == 0) {
            levels.push_back(path);
        }
    }
    ThumbnailCache::Refresh(levels, [&engine](const std::string& path,
                                              const std::filesystem::path& out, int w, int h) {
        return RenderLevelPreview(engine, path, out, w, h);
    });
}

}  // namespace

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int width = 0, height = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch trailing text: "2340x1080" fills three, "2340x1080p"
    // fills four and "2340x" only two, so just the first passes.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3) return std::nullopt;
    if (x != 'x' && x != 'X') return std::nullopt;
    constexpr int kLeast = 16, kMost = 16384;
    if (width < kLeast || height < kLeast || width > kMost || height > kMost) return std::nullopt;
    return std::pair{width, height};
}

int RunApp(const AppOptions& options) {
    if (!options.assets.empty()) engine::Assets::SetRoot(options.assets);
    engine::Random::Seed(options.seed);
    // Leaves before the data folder is created, so validation writes nothing there.
    if (options.validate_assets) return Validate();

    const std::filesystem::path data_dir = DataDir(options);
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    const std::filesystem::path store_file = data_dir / engine::SqliteStore::kFileName;
    if (options.fresh_data) RemoveSavedGame(store_file);
    ShopPictures::cache_dir = data_dir / "cache" / "shop";

    GameEngineOptions engine_options;
    engine_options.headless = options.headless;
    if (options.size) std::tie(engine_options.width, engine_options.height) = *options.size;
    auto store = std::make_unique<engine::SqliteStore>(store_file);
    // The store is handed over before its ownership moves into the options. Moving the unique_ptr
    // changes the owner, not the object's address, so the reference given here stays good.
    WindowMemory window_memory(*store);
    // An explicit size wins over the remembered window, and headless runs have no window to
    // restore. The device options start with their defaults, and ApplyTo works on those.
    if (!options.headless && !options.size) {
        engine::RenderDeviceOptions window;
        window_memory.ApplyTo(window);
        engine_options.width = window.width;
        engine_options.height = window.height;
        engine_options.x = window.x;
        engine_options.y = window.y;
        engine_options.fullscreen = window.fullscreen;
    }
    engine_options.store = std::move(store);
    engine_options.device = std::make_unique<engine::SystemDevice>();
    if (options.lang || options.tz_offset_minutes) {
        engine_options.device = std::make_unique<engine::DeviceOverride>(std::move(engine_options.device), options.lang,
                                                                         options.tz_offset_minutes);
    }
    engine::AssetErrors errors;
    const std::filesystem::path push_file = data_dir / engine::LocalPushPlatform::kFileName;
    // Has to happen before the push platform is constructed on this file, so that it starts
    // without old entries.
    if (options.fresh_data) std::filesystem::remove(push_file, ec);
    engine_options.push = std::make_unique<engine::LocalPushPlatform>(push_file, engine::LocalPushSettings::Load(errors));
    if (options.ads != "none")
        engine_options.ad_sdk = std::make_unique<engine::LocalAdSdk>(engine::LocalAdSettings::Load(errors));
    engine_options.analytics = std::make_unique<engine::JsonlAnalytics>(data_dir / engine::JsonlAnalytics::kFileName);
    if (options.fresh_data) std::filesystem::remove(data_dir / engine::JsonlAnalytics::kFileName, ec);
    // The options are passed by reference and read again afterwards, since the build may change
    // them. Errors collected so far are logged but do not stop the start.
    auto engine = BuildGameEngine(engine_options, errors);
    for (const auto& m : errors.messages()) engine::Log::Error("{}", m);

    if (!options.preview_level.empty()) return Preview(*engine, options);
    ThumbnailCache::set_folder(data_dir / "cache" / "levels");
    RefreshLevelThumbnails(*engine);

    // True when a window was asked for but the engine came up headless.
    const bool no_display = engine_options.headless && !options.headless;
    // Headless frames are not drawn (the software renderer is slow); screenshots draw their own.
    if (engine_options.headless && !options.draw_every_frame) {
        if (auto* render = engine->GetSystem<engine::RenderSystem>()) render->set_rendering_enabled(false);
    }

    // A named scene takes precedence over a level, and without either the first scene of the build
    // list opens. A scene or level that fails to load ends the program with code 1.
    if (!options.scene.empty()) {
        if (!engine->scenes().LoadSceneFileNow("scenes/" + options.scene + ".json")) return 1;
    } else if (!options.level.empty()) {
        if (!LaunchLevel(*engine, options.level)) return 1;
    } else {
        engine->scenes().LoadSceneNow(0);
    }

    auto* render = engine->GetSystem<engine::RenderSystem>();
    int code = 0;
    if (options.autoplay) {
        code = RunAutoplay(*engine, AutoplayOptions{.level = options.autoplay_level, .seed = options.seed}, std::cout);
    } else if (!options.script.empty()) {
        engine::ScriptRunner runner(*engine, MakeScriptHooks(*engine), data_dir);
        code = runner.RunFile(options.script);
    } else {
        std::optional<int> frames = options.frames;
        // With no window nobody could quit, so the loop is capped at 600 frames, which is 10
        // seconds at the manual clock's step of 1/60.
        if (no_display && !frames) frames = 600;
        int frame = 0;
        while (!engine->quit_requested() && (!frames || frame < *frames)) {
            // A manual clock stands still unless it is advanced, so this comes before the frame
            // that uses the time.
            if (auto* manual = engine->manual_clock()) manual->Advance(1.0 / 60.0);
            engine->Frame();
            if (render && !engine_options.headless) window_memory.Track(render->device());
            ++frame;
        }
    }

    std::filesystem::path screenshot = options.screenshot;
    if (screenshot.empty() && no_display) screenshot = data_dir / "screenshot.png";
    // A failed screenshot yields 1 only if nothing failed earlier; a code from the script or the
    // bot is kept.
    if (!screenshot.empty() && !WriteScreenshot(*engine, screenshot)) code = code ? code : 1;
    return code;
}

}  // namespace game
