/*
 * Tells whether a prize may be offered; without a live controller, heroes may not.
 */
#include "game/progression/spin_item.h"

#include "game/screens/ui_controller.h"

namespace game {

bool spin_item::avalable() const {
    if (!is_hero) return true;
    const UIController* ui = UIController::instace.get();
    return ui && !ui->hero_owened(hero);
}

}  // namespace game
