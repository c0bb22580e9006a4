#include "game/scenes/level_launcher.h"

#include <algorithm>
#include <cctype>

#include "engine/core/asset_errors.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "game/data/scene_enum.h"
#include "game/screens/level_popup.h"
#include "game/screens/ui_controller.h"

namespace game {

bool LaunchLevel(engine::Engine& engine, int index) {
    if (!engine.scenes().LoadSceneNow(static_cast<int>(SceneEnum::Home))) return false;
    UIController* ui = UIController::instace.get();
    if (!ui || !ui->LevelPopup) {
        engine::Log::Error("--level: the home scene has no level list");
        return false;
    }
    if (!ui->LevelPopup->PlayLevel(index)) {
        engine::Log::Error("--level: there is no level {}", index);
        return false;
    }
    return true;
}

bool LaunchLevel(engine::Engine& engine, const std::string& what) {
    if (what.empty()) {
        engine::Log::Error("--level: expected a level number or name");
        return false;
    }
    if (std::all_of(what.begin(), what.end(), [](unsigned char c) { return std::isdigit(c); })) {
        if (what.size() > 4) {
            engine::Log::Error("--level: there is no level {}", what);
            return false;
        }
        return LaunchLevel(engine, std::stoi(what));
    }
    const bool plain = std::all_of(what.begin(), what.end(), [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '_';
    });
    if (!plain) {
        engine::Log::Error(
            "--level: '{}' is neither a level number nor a level name "
            "(lower-case letters, digits, '_')",
            what);
        return false;
    }
    const std::string path = "levels/" + what + ".json";
    if (!engine::Assets::Exists(path)) {
        engine::Log::Error("--level: there is no level file {}", path);
        return false;
    }
    engine::AssetErrors errors;
    auto level = engine::Assets::Load<engine::Prefab>(path, errors);
    for (const auto& message : errors.messages()) engine::Log::Error("{}", message);
    if (!level || !errors.empty()) return false;
    if (!engine.scenes().LoadSceneNow(static_cast<int>(SceneEnum::Home))) return false;
    UIController* ui = UIController::instace.get();
    if (!ui || !ui->LevelPopup) {
        engine::Log::Error("--level: the home scene has no level list");
        return false;
    }
    return ui->LevelPopup->PlayLevelTemplate(engine::AssetRef<engine::Prefab>(path, level));
}

}  // namespace game
