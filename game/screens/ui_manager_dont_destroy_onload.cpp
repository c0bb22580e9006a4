/*
 * Marks its object to survive scene loads, after the base Awake step.
 */
#include "game/screens/ui_manager_dont_destroy_onload.h"

namespace game {

void UIManagerDontDestroyOnload::Awake() {
    SingletonBehivour<UIManagerDontDestroyOnload>::Awake();
    engine::DontDestroyOnLoad(game_object());
}

}  // namespace game
