/*
 * Makes the screen classes known to the engine's component registry and hooks one reset,
 * "game.screens", for the static state they share. PopupSingleton registers a reset of its own for
 * each popup type's instance, so those instances need no line here.
 */
#include "game/screens/screen_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/complete_popup.h"
#include "game/screens/home_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/level_thumbnail.h"
#include "game/screens/lose_popup.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/pause_popup.h"
#include "game/screens/popup.h"
#include "game/screens/quit_prompt.h"
#include "game/screens/rotate_hint.h"
#include "game/screens/scene_data.h"
#include "game/screens/shop_pictures.h"
#include "game/screens/shop_popup.h"
#include "game/screens/ui_controller.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_manager_dont_destroy_onload.h"
#include "game/screens/win_popup.h"

namespace game {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Popup>();
    ComponentRegistry::Register<NotiPopup>();
    ComponentRegistry::Register<ButtonEffectLogic>();
    ComponentRegistry::Register<UIController>();
    ComponentRegistry::Register<LevelPopup>();
    ComponentRegistry::Register<CompletePopup>();
    ComponentRegistry::Register<PausePopup>();
    ComponentRegistry::Register<WinPopup>();
    ComponentRegistry::Register<LosePopup>();
    ComponentRegistry::Register<HomePopup>();
    ComponentRegistry::Register<SceneData>();
    ComponentRegistry::Register<PanelMoney>();
    ComponentRegistry::Register<ShopPopup>();
    ComponentRegistry::Register<QuitPrompt>();
    ComponentRegistry::Register<LevelThumbnail>();
    ComponentRegistry::Register<RotateHint>();
    ComponentRegistry::Register<UIManager>();
    ComponentRegistry::Register<UIManagerDontDestroyOnload>();
    // Class statics outlive the scenes and objects that set them, so without this a fresh start in
    // the same process would begin with the old counts and controller. A new static in a screen
    // class belongs here unless it has its own reset.
    engine::RegisterStaticReset("game.screens", [] {
        UIController::instace.reset();
        UIController::rate_showed = false;
        CompletePopup::show_count = 0;
        HomePopup::last_free_coin_time = 0;
        LevelThumbnail::ResetStatics();
        // Also frees the picture render device and forgets the sprites held in memory; picture
        // files on disk stay.
        ShopPictures::Clear();
    });
}

}  // namespace game
