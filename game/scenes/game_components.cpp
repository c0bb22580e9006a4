/*
 * Gathers the component registration of the game's areas into one call and supplies the callbacks
 * through which automation scripts read game state. The callbacks look up the live objects when
 * they run, so they can be installed before any scene exists.
 */
#include "game/scenes/game_components.h"

#include "engine/automation/object_names.h"
#include "engine/core/world.h"
#include "game/data/saved_state.h"
#include "game/hazards/hazard_components.h"
#include "game/progression/daily_rating_components.h"
#include "game/progression/progression_components.h"
#include "game/run/run_components.h"
#include "game/run/stickman.h"
#include "game/screens/level_popup.h"
#include "game/screens/popup.h"
#include "game/screens/screen_components.h"
#include "game/screens/ui_controller.h"
#include "game/services/service_components.h"

namespace game {

void RegisterGameComponents() {
    RegisterRunComponents();
    RegisterScreenComponents();
    RegisterHazardComponents();
    RegisterServiceComponents();
    RegisterProgressionComponents();
    RegisterDailyRatingComponents();
}

void AddGameDumpHooks(engine::ScriptHooks& hooks) {
    hooks.properties = []() -> nlohmann::json {
        // The price list gives the level count until the level screen exists; from then on its
        // templates decide.
        int levels = static_cast<int>(LevelPopup::prices.size());
        if (UIController* ui = UIController::instace.get()) {
            if (LevelPopup* list = ui->LevelPopup.get()) levels = static_cast<int>(list->level_templates.size());
        }
        // Going through text yields a plain nlohmann::json, whichever JSON type Properties
        // returns.
        return nlohmann::json::parse(SavedState().Properties(levels).dump());
    };
    hooks.run = []() -> nlohmann::json {
        Stickman* figure = Stickman::instance.get();
        // Without a figure the result is JSON null, not an empty object.
        return figure ? engine::InspectComponent(figure) : nlohmann::json(nullptr);
    };
    hooks.active_screens = [] {
        std::vector<std::string> names;
        for (Popup* popup : engine::FindObjectsOfType<Popup>()) names.push_back(popup->name());
        return names;
    };
}

}  // namespace game
