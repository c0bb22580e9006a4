/*
 * Starts a level straight from the command line by loading the home scene, finding its level list
 * through UIController and asking that list to play. The scene has to load first, because the list
 * is looked up in what it brings. A missing list or level is logged and gives false.
 */
#include "game/scenes/level_launcher.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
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

bool LaunchLevel(engine::Engine& engine, const std::string& level) {
    const bool number = !level.empty() && level.find_first_not_of("0123456789") == std::string::npos;
    // At most six digits reach std::stoi, so it cannot overflow and throw: "000012" becomes 12,
    // while "1234567" is passed on as -1.
    if (number) return LaunchLevel(engine, level.size() <= 6 ? std::stoi(level) : -1);
    // A name picks a file of the levels folder and nothing else.
    if (level.find_first_of("/\\.") != std::string::npos) {
        engine::Log::Error("--level: \"{}\" is neither a level number nor a level name", level);
        return false;
    }
    if (!engine.scenes().LoadSceneNow(static_cast<int>(SceneEnum::Home))) return false;
    UIController* ui = UIController::instace.get();
    if (!ui || !ui->LevelPopup) {
        engine::Log::Error("--level: the home scene has no level list");
        return false;
    }
    // The list still does the spawning, but from a path: "test" becomes levels/test.json.
    if (!ui->LevelPopup->PlayLevelFile("levels/" + level + ".json")) {
        engine::Log::Error("--level: there is no level file levels/{}.json", level);
        return false;
    }
    return true;
}

}  // namespace game
