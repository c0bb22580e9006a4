#include "game/screens/pause_popup.h"

#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/data/scene_enum.h"
#include "game/run/time_scale_control.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

void SetSlowMotionControl(bool can_control) {
    if (TimeScaleControl* slow = TimeScaleControl::instance.get()) slow->can_control = can_control;
}

void SetPanelWhite(bool white) {
    if (UIController* ui = UIController::instace.get(); ui && ui->PanelMoney)
        ui->PanelMoney->ChangeColorText(white);
}

}  // namespace

void PausePopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Resume", [this] { Resume(); });
    a("ToMenu", [this] { ToMenu(); });
}

void PausePopup::OnEnable() {
    SetSlowMotionControl(false);
    engine::Time::set_time_scale(0);
    SetPanelWhite(true);
}

void PausePopup::OnDisable() {
    SetSlowMotionControl(true);
    engine::Time::set_time_scale(1);
    SetPanelWhite(false);
}

void PausePopup::Resume() {
    RequestInterstitial();
    Hide();
}

void PausePopup::ToMenu() {
    RequestInterstitial();
    SetSlowMotionControl(false);
    engine::Time::set_time_scale(1);
    if (auto* scenes = engine::SceneManager::current())
        scenes->LoadScene(static_cast<int>(SceneEnum::Splash));
}

}  // namespace game
