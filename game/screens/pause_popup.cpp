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

void PausePopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("btn_resume", btn_resume);
}

void PausePopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Resume", [this] { Resume(); });
    a("ToMenu", [this] { ToMenu(); });
}

void PausePopup::OnEnable() {
    TimeScaleControl* slow = TimeScaleControl::instance.get();
    control_before_ = !slow || slow->can_control;
    SetSlowMotionControl(false);
    // The pause holds the time scale at 0 over every ease, flash or request until it ends,
    // and the run's countdown waits for it.
    engine::Time::set_paused(true);
    SetPanelWhite(true);
}

void PausePopup::OnDisable() {
    // Slow motion comes back as it would have been by now, and a run whose results are
    // showing keeps slow motion out of the player's hands.
    SetSlowMotionControl(control_before_);
    engine::Time::set_paused(false);
    SetPanelWhite(false);
}

void PausePopup::Resume() {
    RequestInterstitial();
    Hide();
}

void PausePopup::ToMenu() {
    RequestInterstitial();
    SetSlowMotionControl(false);
    engine::Time::set_paused(false);
    engine::Time::set_time_scale(1);
    if (auto* scenes = engine::SceneManager::current())
        scenes->LoadScene(static_cast<int>(SceneEnum::Splash));
}

}  // namespace game
