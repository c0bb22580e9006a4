/*
 * Looks up the UI controller afresh on each call, so an absent controller or in-game screen reads
 * as no container or not launched.
 */
#include "game/hazards/run_links.h"

#include "game/run/ingame_popup.h"
#include "game/screens/ui_controller.h"

namespace game {

engine::Transform* RunLinks::RunContainer() {
    UIController* controller = UIController::instace.get();
    return controller ? controller->pool.get() : nullptr;
}

bool RunLinks::Started() {
    UIController* controller = UIController::instace.get();
    IngamePopup* hud = controller ? controller->IngamePopup.get() : nullptr;
    return hud && hud->started;
}

}  // namespace game
