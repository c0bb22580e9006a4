/*
 * Runs the in-game screen through one launch cycle: idle, gauge swinging, launched, and back to
 * idle on Replay. Pressing start sets the gauge moving, and releasing it passes the fill at that
 * moment to ReleaseLaunch, which pushes either the vehicle or the figure on foot. Keyboard input
 * goes through the same handlers as the buttons, after a check that a tap would have reached them.
 * The started flag closes the launch and pose keys until Replay clears it. Pose changes, driving
 * and resets are handed on to the figure, the vehicle pairing and the UI controller.
 */
#include "game/run/ingame_popup.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/saved_state.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/stickman.h"
#include "game/screens/pause_popup.h"
#include "game/screens/shop_popup.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

// Accepts an unset reference, so callers can switch optional buttons and panels without checking
// each one.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

std::string BestScoreText() {
    return "Best Score: " + std::to_string(SavedState().best_score());
}

}  // namespace

void IngamePopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("btn_eject", btn_eject);
    v("btn_break", btn_break);
    v("btn_gas", btn_gas);
    v("btn_reset", btn_reset);
    v("btn_shop_mission", btn_shop_mission);
    v("menu", menu);
    v("control", control);
    v("img_force", img_force);
    v("txt_score", txt_score);
    v("txt_best_score", txt_best_score);
    v("btn_pre", btn_pre);
    v("btn_next", btn_next);
    v("btn_start", btn_start);
    v("btn_pause", btn_pause);
}

void IngamePopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("started", started);
    v("pose", pose_);
    v("max_pos_index", max_pos_index_);
}

void IngamePopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("BtnStartDown", [this] { BtnStartDown(); });
    a("BtnStartUp", [this] { BtnStartUp(); });
    a("BtnPrePose", [this] { BtnPrePose(); });
    a("BtnNextPose", [this] { BtnNextPose(); });
    a("Eject", [this] { Eject(); });
    a("Break", [this] { Break(); });
    a("Gas", [this] { Gas(); });
    a("BtnReset", [this] { BtnReset(); });
    a("BtnPause", [this] { BtnPause(); });
    a("BtnShop", [this] { BtnShop(); });
    a("BtnMission", [this] { BtnMission(); });
    a("Replay", [this] { Replay(); });
}

void IngamePopup::Awake() {
    audio_ = GetComponent<engine::AudioSource>();
}

// Enabling the screen writes the score back to zero, so hiding it by deactivation in the middle of
// a run loses the shown score. ReplayPopup fades it for that reason.
void IngamePopup::OnEnable() {
    RequestBanner();
    if (txt_best_score) txt_best_score->text = BestScoreText();
    if (txt_score) txt_score->text = "Score: 0";
    UpdateBtnPose();
}

bool IngamePopup::TapReaches(const engine::GameObject* button) {
    if (!button || !button->active_in_hierarchy()) return false;
    if (const auto* press = button->GetComponent<engine::Button>();
        press && !press->IsInteractable())
        return false;
    engine::UiSystem* ui = engine::UiSystem::current();
    // With no UI system there is nothing to test for cover, so an active, interactable button
    // counts as reachable.
    if (!ui) return true;
    auto* target = const_cast<engine::GameObject*>(button);
    const std::optional<engine::Vec2> centre = ui->ScreenCenterOf(target);
    if (!centre) return false;
    engine::GameObject* hit = ui->FindUiElementAt(*centre);
    // The topmost element is often a child of the button, such as its label, so the walk goes up
    // through the parents until it meets the button or runs out.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t == button->transform()) return true;
    }
    return false;
}

void IngamePopup::Update() {
    using engine::Input;
    auto reaches = [](const engine::Ref<engine::GameObject>& button) {
        return TapReaches(button.get());
    };
    if (Input::GetKeyDown("space") && !started && reaches(btn_start)) {
        // Remembers that this press was accepted. A Space pressed while the button was covered
        // leaves the flag clear, so letting go of it later launches nothing.
        launch_key_held_ = true;
        BtnStartDown();
    }
    // Like a finger lifted from the button it pressed, the release always lands.
    if (Input::GetKeyUp("space") && launch_key_held_) {
        launch_key_held_ = false;
        BtnStartUp();
    }
    if (Input::GetKeyDown("left") && !started && reaches(btn_pre)) BtnPrePose();
    if (Input::GetKeyDown("right") && !started && reaches(btn_next)) BtnNextPose();
    if (Input::GetKeyDown("r") && reaches(btn_reset)) BtnReset();
    if (Input::GetKeyDown("escape")) {
        UIController* controller = UIController::instace.get();
        PausePopup* pause = controller ? controller->PausePopup.get() : nullptr;
        // While the pause screen is up, Esc belongs to it: if its resume button cannot be reached,
        // the key does nothing instead of falling through to the pause button.
        if (pause && pause->game_object()->active_self()) {
            if (TapReaches(pause->btn_resume.get())) pause->Resume();
        } else if (reaches(btn_pause)) {
            BtnPause();
        }
    }
    if ((Input::GetKeyDown("up") || Input::GetKeyDown("w")) && reaches(btn_gas)) Gas();
    if ((Input::GetKeyDown("down") || Input::GetKeyDown("s")) && reaches(btn_break)) Break();
    if (Input::GetKeyDown("e") && reaches(btn_eject)) Eject();
}

void IngamePopup::BtnStartDown() {
    engine::Time::set_time_scale(1);
    // Ends the previous swing first, so that two presses in a row do not leave two tweens writing
    // the same fill.
    gauge_tween_.Kill();
    if (!img_force) return;
    gauge_tween_ = engine::DOFillAmount(img_force.get(), 1, 1)
                       .SetEase(engine::Ease::OutQuad)
                       .SetLoops(-1, engine::LoopType::Yoyo);
}

void IngamePopup::BtnStartUp() {
    ReleaseLaunch();
}

// The launch shared by the start button and StickmanVehicleImpact. A figure paired with a vehicle
// gets the driving controls and gives the vehicle its speed; otherwise the figure itself is
// released and pushed. The steps after the branch apply to both cases, and a missing figure still
// marks the run as started.
void IngamePopup::ReleaseLaunch() {
    SetActive(menu, false);
    Stickman* figure = Stickman::instance.get();
    // Read before the gauge tween is stopped, so the strength is the one on display at release.
    // Without a gauge image the strength is 0.
    const float fill = img_force ? img_force->fill_amount : 0.0f;
    StickVehicle* pairing = figure ? figure->stick_vehicle.get() : nullptr;
    if (pairing) {
        SetActive(control, true);
        if (Vehicle* vehicle = pairing->vehicle.get()) {
            vehicle->BtnStart();
            // A half-full gauge gives 0.5 * 2, exactly gas_force_x; a full one gives twice that.
            vehicle->AddVelocity(fill * pairing->gas_force_x * 2);
        }
    } else {
        gauge_tween_.Kill();
        if (figure) {
            // The figure is released from its kinematic state before the push, since a kinematic
            // body does not respond to forces. At half gauge the strength is 1.5 times push_force.
            figure->UnKinematic();
            figure->PushByStartUI(engine::Vec2(1, 0), fill * figure->push_force * 3,
                                  figure->arrow_pos_selected);
        }
        SetActive(btn_reset, true);
    }
    if (figure) figure->SetNewMass();
    started = true;
    if (audio_) audio_->Stop();
    for (const auto& button : btn_shop_mission) SetActive(button, false);
    if (UIController* controller = UIController::instace.get()) {
        if (controller->MissionIngamePopup) controller->MissionIngamePopup->HideScale();
    }
    engine::Time::set_time_scale(1);
}

// Launches without the start button. ReleaseLaunch may show the control panel but does not touch
// these three buttons, so they stay switched off until Replay turns them on again.
void IngamePopup::StickmanVehicleImpact() {
    SetActive(btn_eject, false);
    SetActive(btn_break, false);
    SetActive(btn_gas, false);
    SetActive(btn_reset, true);
    ReleaseLaunch();
}

void IngamePopup::BtnPrePose() {
    // Steps back through poses 0 to max_pos_index_ and wraps at the bottom: with a maximum of 7,
    // pose 3 goes to 2 and pose 0 goes to 7.
    pose_ = pose_ == 0 ? max_pos_index_ : pose_ - 1;
    if (Stickman* figure = Stickman::instance.get()) figure->InitStickmanByPose(pose_);
}

void IngamePopup::BtnNextPose() {
    pose_ = pose_ == max_pos_index_ ? 0 : pose_ + 1;
    if (Stickman* figure = Stickman::instance.get()) figure->InitStickmanByPose(pose_);
}

void IngamePopup::Eject() {
    if (StickVehicle* pairing = StickVehicle::instance.get()) pairing->BtnEject();
}

void IngamePopup::Break() {
    if (StickVehicle* pairing = StickVehicle::instance.get()) pairing->BtnBreak();
}

void IngamePopup::Gas() {
    if (StickVehicle* pairing = StickVehicle::instance.get()) pairing->BtnGas();
}

void IngamePopup::BtnReset() {
    // Goes through the controller's Replay and not this screen's own, which resets just the
    // widgets here.
    if (UIController* controller = UIController::instace.get()) controller->Replay();
}

void IngamePopup::BtnPause() {
    UIController* controller = UIController::instace.get();
    if (controller && controller->PausePopup) controller->PausePopup->Show();
}

void IngamePopup::BtnShop() {
    if (UIController* controller = UIController::instace.get()) controller->ShowShopHero();
}

void IngamePopup::BtnMission() {
    if (UIController* controller = UIController::instace.get()) controller->ShowMisison();
}

void IngamePopup::UpdateScore(int value) {
    if (txt_score) txt_score->text = "Score: " + std::to_string(value);
}

// Puts the widgets back to their state before launch. pose_ is left alone, so the pose index
// chosen last carries over to the next attempt.
void IngamePopup::Replay() {
    started = false;
    SetActive(btn_eject, true);
    SetActive(btn_break, true);
    SetActive(btn_gas, true);
    SetActive(btn_reset, false);
    // The tween has to stop before the fill is zeroed, or its next update would write over the
    // zero.
    gauge_tween_.Kill();
    if (img_force) img_force->fill_amount = 0;
    if (audio_) audio_->Play();
    for (const auto& button : btn_shop_mission) SetActive(button, true);
    SetActive(menu, true);
    SetActive(control, false);
    UpdateBtnPose();
    if (txt_best_score) txt_best_score->text = BestScoreText();
    if (txt_score) txt_score->text = "Score: 0";
}

// Decides a second later, in real time, whether the pose arrows apply. The pairing is looked up
// when the call fires, not when it is scheduled, so a vehicle that appears in between is taken
// into account.
void IngamePopup::UpdateBtnPose() {
    engine::Ref<IngamePopup> self(this);
    engine::DelayedCall(
        1.0f,
        [self] {
            if (!self) return;
            // The home-screen demo's pairing is no ride of this run.
            StickVehicle* pairing = StickVehicle::instance.get();
            const bool on_foot = !pairing || pairing->is_home_intro;
            SetActive(self->btn_pre, on_foot);
            SetActive(self->btn_next, on_foot);
        },
        engine::TimeKind::Real, this);
}

}  // namespace game
