/*
 * Shows the outcome of a run and pays for it. Show gathers the figures from the Stickman, compares
 * them with the best score, picks a mission line, fills the labels and credits the coins. The
 * payment happens inside Show, so every call pays, whichever button is pressed afterwards. The
 * buttons only restart the run, leave, open the replay or add the video bonus.
 */
#include "game/screens/complete_popup.h"

#include <string>

#include "engine/core/assets.h"
#include "engine/core/saturating.h"
#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/data/scene_enum.h"
#include "game/progression/mission_string.h"
#include "game/run/replay_popup.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/run/time_scale_control.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

constexpr float kCoinEffectSize = 0.7f;

// Labels that are not assigned are skipped, so a layout may leave some out.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void CompletePopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("txt_label", txt_label);
    v("missionData", missionData);
    v("missionObj", missionObj);
    v("txt_mission_coin", txt_mission_coin);
    v("txt_mission_content", txt_mission_content);
    v("txt_mission_progress", txt_mission_progress);
    v("new_record_par", new_record_par);
    v("btn_coin_video", btn_coin_video);
    v("btn_replay", btn_replay);
    v("txt_score", txt_score);
    v("txt_damage_score", txt_damage_score);
    v("txt_air_time_score", txt_air_time_score);
    v("txt_flip_score", txt_flip_score);
    v("txt_bone_breaking_score", txt_bone_breaking_score);
    v("txt_coin", txt_coin);
    v("txt_coin_video", txt_coin_video);
}

// Adds the values that change at run time, which Fields leaves out.
void CompletePopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("coin_video", coin_video);
    v("show_count", show_count);
}

void CompletePopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Replay", [this] { Replay(); });
    a("ToMenu", [this] { ToMenu(); });
    a("AddCoin", [this] { AddCoin(); });
    a("Watch", [] {
        if (ReplayPopup* watch = ReplayPopup::instance.get()) watch->Open();
    });
}

void CompletePopup::OnDisable() {
    // Show only ever turns the banner on. Without this, a record would still be announced at the
    // next opening.
    if (new_record_par) new_record_par->SetActive(false);
}

// For example, damage 21000, air time 30, 2 flips and bone breaking 5000 after 12 plays give 21000
// / 210 + 30 / 10 + 2 + 5000 / 1000 = 110 coins.
int CompletePopup::CoinsFor(float damage_score, float air_time_score, int flip_count,
                            float bone_breaking_score, int level_count_play) {
    const int n = level_count_play;
    // Damage is worth less the more levels have been played, in steps at 5, 10, 20 and 50 plays:
    // 7000 damage gives 100 coins at 4 plays and 50 at 5.
    const int divisor = n > 49 ? 350 : n > 19 ? 280 : n > 9 ? 210 : n > 4 ? 140 : 70;
    // Every term stays a float: the coins must match the game's single-precision sum.
    const float coins = damage_score / static_cast<float>(divisor) + air_time_score / 10.0f +
                        static_cast<float>(flip_count) + bone_breaking_score / 1000.0f;
    return engine::ClampToInt(coins);
}

void CompletePopup::Show(const std::any& data) {
    Popup::Show(data);
    ++show_count;
    UIController* ui = UIController::instace.get();
    // Without the controller the opening is still counted, but nothing is filled in or paid.
    if (!ui) return;

    // Replay is hidden only when both a hero try and a vehicle try are set. The tries must be read
    // here, before the next lines clear them.
    if (btn_replay) btn_replay->SetActive(!(ui->hero_try() != 0 && ui->vehicle_try() != 0));
    ui->set_hero_try(0);
    ui->set_vehicle_try(0);
    if (ui->PanelMoney) ui->PanelMoney->ChangeColorText(true);

    // Without a figure these zeros stand, and the run earns no coins.
    float damage = 0, air_time = 0, bone_breaking = 0;
    int flips = 0;
    if (Stickman* figure = Stickman::instance.get()) {
        damage = figure->get_score;
        air_time = figure->air_time_score;
        flips = figure->flip_counter;
        bone_breaking = figure->break_bone_score;
    }

    // Equalling the best score counts as a record too.
    const bool record = engine::ClampToInt(damage) >= ui->best_score();
    SetText(txt_label, record ? "NEW RECORD!" : "RIDEDUZU COMPLETED");
    if (record && new_record_par) new_record_par->SetActive(true);

    if (TimeScaleControl* slow = TimeScaleControl::instance.get()) slow->can_control = false;
    // The time scale is global, so a run that ended in slow motion would otherwise leave this
    // screen's animations and what follows slowed down.
    engine::Time::set_time_scale(1);
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->completed, 1);

    // The bonus builds on its value from the last opening and is then held between 100 and 500.
    // With 30 levels unlocked, a new screen offers 170, then 320, 470 and 500; with 4 unlocked, 20
    // + 20 is lifted to 100.
    coin_video = engine::SaturatingAdd(coin_video, engine::SaturatingMul(5, ui->level_count_unlock()));
    if (coin_video >= 500) {
        coin_video = 500;
    } else if (coin_video < 100) {
        coin_video = 100;
    }
    SetText(txt_coin_video, "+" + std::to_string(coin_video));

    // Shows the first mission that has reached its target, or the last valid one when none has.
    // Progress of 3/10, 5/5 and 1/2 shows 5/5; with 4/5 in the middle it shows 1/2. Slots without
    // a mission are skipped.
    const mission* shown = nullptr;
    std::string progress;
    if (missionData && UIController::mission_pref) {
        for (const mission_item_pref& slot : UIController::mission_pref->progresses) {
            const mission* goal = missionData->MissionOf(slot);
            if (!goal) continue;
            shown = goal;
            progress = std::to_string(slot.current) + "/" + std::to_string(goal->target);
            if (slot.current >= goal->target) break;
        }
    }
    // Hides the whole mission block when there is no mission to show, so its old texts stay out of
    // sight.
    if (missionObj) missionObj->SetActive(shown != nullptr);
    if (shown) {
        SetText(txt_mission_coin, std::to_string(shown->reward));
        SetText(txt_mission_content,
                MissionString::GetContent(shown->name, shown->target, shown->at_once));
        SetText(txt_mission_progress, progress);
    }

    const int coins = CoinsFor(damage, air_time, flips, bone_breaking, ui->level_count_play());
    SetText(txt_score, std::to_string(engine::ClampToInt(damage)));
    SetText(txt_damage_score, std::to_string(engine::ClampToInt(damage)));
    SetText(txt_air_time_score, std::to_string(engine::ClampToInt(air_time)));
    SetText(txt_flip_score, std::to_string(flips));
    SetText(txt_bone_breaking_score, std::to_string(engine::ClampToInt(bone_breaking)));
    SetText(txt_coin, std::to_string(coins));

    // Saturating, so a very large balance stops at the limit instead of wrapping to a negative
    // one.
    ui->set_coin(engine::SaturatingAdd(ui->coin(), coins));
}

void CompletePopup::Replay() {
    RequestInterstitial();
    // The controller restarts the run; this screen only asks for an ad beforehand and closes
    // itself afterwards.
    if (UIController* ui = UIController::instace.get()) ui->Replay();
    HideScale();
}

void CompletePopup::ToMenu() {
    RequestInterstitial();
    // The way back leads through the Splash scene, not directly to Home.
    if (auto* scenes = engine::SceneManager::current())
        scenes->LoadScene(static_cast<int>(SceneEnum::Splash));
}

void CompletePopup::AddCoin() {
    // The video may end after this screen is gone, so the callback holds a checked reference and
    // looks up the controller again. If either is missing, nothing is paid.
    engine::Ref<CompletePopup> self = this;
    RequestRewardedVideo(
        [self] {
            UIController* ui = UIController::instace.get();
            if (!self || !ui) return;
            // Credited before the coin effect, so the payment does not depend on the money panel
            // or the button being there.
            ui->set_coin(engine::SaturatingAdd(ui->coin(), self->coin_video));
            if (ui->PanelMoney && self->btn_coin_video) {
                ui->PanelMoney->Effect(self->btn_coin_video->position(), kCoinEffectSize);
            }
        },
        [] {
            UIController* ui = UIController::instace.get();
            if (ui && ui->NotiPopup) ui->NotiPopup->ShowNoti("Try again!", false);
        },
        "video_home");
}

}  // namespace game
