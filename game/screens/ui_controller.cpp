/*
 * Ties the screens of a scene together: it holds the popups, opens them for named actions, keeps
 * the notice dots current and restarts the run. Awake makes one instance the shared one, through
 * which other screens reach the balance, the ownership and the popups, then loads progress and
 * schedules delayed work. Update measures idle time towards an interstitial. Replay runs as a
 * sequence, clearing the old run before the next level is spawned.
 */
#include "game/screens/ui_controller.h"

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/platform/analytics.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/data/scene_enum.h"
#include "game/hazards/stick_vehicle.h"
#include "game/progression/day_counter.h"
#include "game/run/a_sound.h"
#include "game/run/ingame_popup.h"
#include "game/run/setting_popup.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/screens/complete_popup.h"
#include "game/screens/home_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/pause_popup.h"
#include "game/screens/shop_popup.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

// Shows a notice dot exactly when `count` is above 0, with the count on its text child.
void ShowCount(engine::GameObject* dot, int count) {
    if (!dot) return;
    dot->SetActive(count > 0);
    if (auto* text = dot->GetComponentInChildren<engine::Text>(true))
        text->text = std::to_string(count);
}

}  // namespace

void UIController::Fields(engine::FieldVisitor& v) {
    v("HomePopup", HomePopup);
    v("SettingPopup", SettingPopup);
    v("PanelMoney", PanelMoney);
    v("NotiPopup", NotiPopup);
    v("IngamePopup", IngamePopup);
    v("CompletePopup", CompletePopup);
    v("MissionIngamePopup", MissionIngamePopup);
    v("ShopPopup", ShopPopup);
    v("MissionData", MissionData);
    v("AchievementData", AchievementData);
    v("MissionPopup", MissionPopup);
    v("AchievementPopup", AchievementPopup);
    v("PausePopup", PausePopup);
    v("LevelPopup", LevelPopup);
    v("RatingPopup", RatingPopup);
    v("SpinPopup", SpinPopup);
    v("ShopData", ShopData);
    v("vehicle_noti", vehicle_noti);
    v("hero_noti", hero_noti);
    v("achieve_noti", achieve_noti);
    v("mission_noti", mission_noti);
    v("spin_noti", spin_noti);
    v("pool", pool);
    v("time_not_interactive_to_screen", time_not_interactive_to_screen);
}

void UIController::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("ASound", ASound);
    v("time_show_inter_not_interactive", time_show_inter_not_interactive);
    v("rate_showed", rate_showed);
}

void UIController::Actions(engine::ActionVisitor& a) {
    a("ShowSetting", [this] { ShowSetting(); });
    a("ShowShopHero", [this] { ShowShopHero(); });
    a("ShowShopVehicle", [this] { ShowShopVehicle(); });
    a("ShowMisison", [this] { ShowMisison(); });
    a("ShowAchievement", [this] { ShowAchievement(); });
    a("ShowSpin", [this] { ShowSpin(); });
    a("TestLoadScene", [this] { TestLoadScene(); });
    a("Replay", [this] { Replay(); });
    a("UpdateNotify", [this] { UpdateNotify(); });
}

void UIController::Awake() {
    // A controller of an unloaded scene has been destroyed with it, so its Ref reads empty.
    if (instace && !instace.Is(this)) {
        // A second controller must stop here: going on would replace the shared instance and
        // schedule the delayed calls twice.
        engine::Destroy(game_object());
        return;
    }
    instace = this;
    // Qualified because the member of the same name hides the class.
    ASound = GetComponent<game::ASound>();

    // The progress records are loaded further down in this method, so they are handled before this
    // call counts missions and achievements.
    engine::DelayedCall(
        1, [this] { UpdateNotify(); }, engine::TimeKind::Real, this);

    const bool spin_available = CheckDayChange(GetNetTime().day);
    if (spin_noti) spin_noti->SetActive(spin_available);
    DayCounter::Update(*this, GetNetTime());

    // Both assets are passed together, so if either is missing no progress is loaded at all.
    if (MissionData && AchievementData) {
        LoadProgressRecords(*MissionData, *AchievementData);
    } else {
        engine::Log::Error("UIController: MissionData or AchievementData is not set");
    }

    // All four conditions must hold. The flag is set inside the delayed call, so a call that never
    // fires does not count as a showing.
    if (CompletePopup::show_count >= 3 && level_count_unlock() >= 3 && !rate_use() &&
        !rate_showed) {
        engine::DelayedCall(
            1,
            [this] {
                rate_showed = true;
                if (RatingPopup) RatingPopup->Show();
            },
            engine::TimeKind::Real, this);
    }
}

void UIController::Start() {
    if (SoundControl* sound = SoundControl::instance.get()) {
        sound->ChangeSoundVolume();
        sound->ChangeMusicVolume();
    }
}

void UIController::Update() {
    // Unscaled time goes on counting while the time scale is 0. With a limit of 30, 30 seconds
    // without a press request an interstitial and the count starts over.
    time_not_interactive_to_screen += engine::Time::unscaled_delta_time();
    if (time_not_interactive_to_screen >= static_cast<float>(time_show_inter_not_interactive)) {
        time_not_interactive_to_screen = 0;
        RequestInterstitial();
    }
    // Tested last, so a press in the very frame that reaches the limit does not stop that request.
    if (engine::Input::GetMouseButtonDown(0)) time_not_interactive_to_screen = 0;
}

// Each item is compared with the whole balance, not with what earlier ones would leave: with 500
// coins, locked heroes at 300 and 400 give a count of 2, though only one can be bought. A dot
// whose data is not set stays as it is.
void UIController::UpdateNotify() {
    const int balance = coin();
    if (ShopData) {
        int vehicles = 0;
        for (const vehicle_data& entry : ShopData->vehicles) {
            if (balance >= entry.price && !vehicle_owened(entry.vehicle)) ++vehicles;
        }
        ShowCount(vehicle_noti.get(), vehicles);
        int heroes = 0;
        for (const hero_data& entry : ShopData->heroes) {
            if (balance >= entry.price && !hero_owened(entry.hero)) ++heroes;
        }
        ShowCount(hero_noti.get(), heroes);
    }
    if (MissionData && mission_pref) {
        int missions = 0;
        for (const mission_item_pref& slot : mission_pref->progresses) {
            // A slot for which no mission is found gives null and is not counted.
            const mission* goal = MissionData->MissionOf(slot);
            if (goal && slot.current >= goal->target) ++missions;
        }
        ShowCount(mission_noti.get(), missions);
    }
    if (AchievementData && achievement_pref) {
        int achievements = 0;
        const std::vector<mission>& list = AchievementData->missions1;
        for (const mission_item_pref& slot : achievement_pref->progresses) {
            // The progress record and the achievement list are separate data, so an index outside
            // the list is skipped rather than read.
            if (slot.index < 0 || slot.index >= static_cast<int>(list.size())) continue;
            if (slot.current >= list[slot.index].target) ++achievements;
        }
        ShowCount(achieve_noti.get(), achievements);
    }
}

// Reads the device clock and asks no server, so the day checks in Awake follow the date set on the
// device.
engine::LocalDateTime UIController::GetNetTime() const {
    return engine::Engine::current()->device().Now();
}

// While the pool has children, IEReplay waits a frame for each, so a caller must not expect the
// new level to exist when this returns.
void UIController::Replay() {
    RequestInterstitial();
    StartSequence(IEReplay());
}

engine::Sequence UIController::IEReplay() {
    // A time scale changed during the old run would otherwise carry over into the new one.
    engine::Time::set_time_scale(1);
    // The pool is tested again on each pass because it may be gone after a wait. Three children
    // take three frames.
    while (pool && pool->child_count() > 0) {
        // At once, not at the end of the frame: the next pass must see the next child, whichever
        // part of the frame started the replay.
        engine::DestroyImmediate(pool->GetChild(0)->game_object());
        co_await engine::NextFrame{};
    }
    // The pairing and the figure go before SpawnLevel, so the new level does not start beside the
    // old ones. Their instances are read after the waits, since clearing the pool may already have
    // removed them.
    if (StickVehicle* pairing = StickVehicle::instance.get())
        engine::Destroy(pairing->game_object());
    if (Stickman* figure = Stickman::instance.get()) engine::Destroy(figure->game_object());
    if (IngamePopup) IngamePopup->Replay();
    if (LevelPopup) LevelPopup->SpawnLevel();
}

void UIController::ShowSetting() {
    if (SettingPopup) SettingPopup->Show();
}

void UIController::ShowShopHero() {
    if (ShopPopup) ShopPopup->Show(true);
}

void UIController::ShowShopVehicle() {
    // The argument has to be a bool: ShopPopup would take an int 0 for missing data and open the
    // hero page.
    if (ShopPopup) ShopPopup->Show(false);
}

void UIController::ShowMisison() {
    if (MissionPopup) MissionPopup->Show(false);
}

void UIController::ShowAchievement() {
    if (AchievementPopup) AchievementPopup->Show(false);
}

void UIController::ShowSpin() {
    if (SpinPopup) SpinPopup->Show(false);
}

void UIController::TestLoadScene() {
    if (auto* scenes = engine::SceneManager::current())
        scenes->LoadScene(static_cast<int>(SceneEnum::Splash));
}

// Sends one key and value per event; without an engine or an analytics system the event is
// dropped.
void UIController::LogAFAndFB(const std::string& eventName, const std::string& key, const std::string& value) {
    // The game's own events go to the same analytics service as the ad impressions.
    engine::Engine* engine = engine::Engine::current();
    if (auto* analytics = engine ? engine->GetSystem<engine::Analytics>() : nullptr)
        analytics->LogEvent(eventName, {{key, value}});
}

// The panel is given the new value itself, not the difference from the old one.
void UIController::OnCoinWrite(int new_value) {
    if (PanelMoney) PanelMoney->CountCoin(new_value);
}

}  // namespace game
