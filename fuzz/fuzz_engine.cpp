/*
 * Prepares the process once for the fuzz targets and keeps one engine alive between inputs, so
 * what one input changes in the game can still be there for the next. GameEngine runs QuietSetup
 * first, so the asset root and component types are in place before the game is built.
 */
#include "fuzz/fuzz_engine.h"

#include <cstdlib>
#include <memory>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "game/scenes/game_engine.h"

namespace fuzzing {

void QuietSetup() {
    static bool done = false;
    if (done) return;
    done = true;
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetEnabled(false);
    const char* env = std::getenv("RIDEDUZU_ASSETS");
    // An empty RIDEDUZU_ASSETS counts as unset.
    engine::Assets::SetRoot(env && *env ? env : RIDEDUZU_SOURCE_DIR "/assets");
    game::RegisterAllComponents();
}

engine::Engine& GameEngine() {
    static std::unique_ptr<engine::Engine> engine;
    if (!engine) {
        QuietSetup();
        engine::ResetStatics();
        game::GameEngineOptions options;
        options.headless = true;
        options.draw = false;
        options.store = std::make_unique<engine::MemoryStore>();
        options.device = std::make_unique<engine::FakeDevice>();
        engine::AssetErrors errors;
        engine = game::BuildGameEngine(options, errors);
        // Out of the splash screen into the game's first interactive scene.
        engine->RunFrames(2);
    }
    return *engine;
}

}  // namespace fuzzing
