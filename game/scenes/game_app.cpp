#include "game/scenes/game_app.h"

#include <cstdio>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

namespace {

class NullDevice final : public engine::Device {
public:
    std::string Language() const override { return "en"; }
    engine::PlatformKind Platform() const override { return engine::PlatformKind::Desktop; }
    std::string ProductName() const override { return "Rideduzu"; }
    std::string Identifier() const override { return "com.rideduzu.game"; }
    bool OpenUrl(const std::string&) override { return false; }
    engine::LocalDateTime Now() const override { return {}; }
    bool IsDebugBuild() const override { return true; }
};

}  // namespace

int RunApp(const AppOptions& options) {
    if (!options.assets.empty()) engine::Assets::SetRoot(options.assets);
    engine::Random::Seed(options.seed);
    if (options.validate_assets) {
        std::puts("no assets to validate yet");
        return 0;
    }
    std::puts("Rideduzu: the game is not assembled yet");
    return 0;
}

}  // namespace game
