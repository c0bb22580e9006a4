/*
 * Drives the level list and builds each run that starts from it. Show refreshes the cards from the
 * saved balance and ownership and binds their taps, and it runs again after a purchase or a video
 * reward so the cards match the new state. The ways into a run store their choice first, as a
 * saved value or a forced level or file, and then call SpawnLevel, which settles the choice at
 * once and builds the level after a short delay. SpawnStickman needs that level to exist, because
 * it looks for the level's start marker.
 */
#include "game/screens/level_popup.h"

#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/assets.h"
#include "engine/render/tween_animation.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/data/vehicle.h"
#include "game/framework/run_tally.h"
#include "game/hazards/bomb_reactive_force.h"
#include "game/hazards/home_intro.h"
#include "game/hazards/ironman.h"
#include "game/hazards/venom_spaceship.h"
#include "game/run/a_sound.h"
#include "game/run/camera_follow.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/home_popup.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

// Read with at(), which throws for an index past the end, so level_locks must not be longer than
// this table; Validate reports that case.
const std::vector<int> LevelPopup::prices = {1500,  2500,  3000,  4000,  5000,  7000,  8000,
                                             10000, 12000, 14000, 15000, 15000, 16000, 17000,
                                             19000, 22000, 25000, 30000, 45000, 60000, 100000};

namespace {

constexpr float kCoinEffectSize = 0.7f;

UIController* Controller() {
    return UIController::instace.get();
}

void Toast(const std::string& text, bool success) {
    if (UIController* ui = Controller(); ui && ui->NotiPopup)
        ui->NotiPopup->ShowNoti(text, success);
}

// Gives null for an index outside the list as well as for an empty slot, so the card lists may
// differ in length and one check covers both cases.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

void SetActive(engine::Component* component, bool active) {
    if (component) component->game_object()->SetActive(active);
}

}  // namespace

void LevelPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("level_templates", level_templates);
    v("btn_tries", btn_tries);
    v("level_locks", level_locks);
    v("level_prices", level_prices);
    v("btn_levels", btn_levels);
    v("confirm", confirm);
    v("btn_confirm", btn_confirm);
    v("txt_video_coin", txt_video_coin);
    v("btn_video_coin", btn_video_coin);
    v("vehicles", vehicles);
    v("stickman", stickman);
}

// Adds the two values that are worked out while running: Show sets the coin offer and
// SpawnStickman the spawned object.
void LevelPopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("stick_spawned", stick_spawned);
    v("coin", coin);
}

void LevelPopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("VideoCoin", [this] { VideoCoin(); });
    a("SpawnLevel", [this] { SpawnLevel(); });
    a("ReSpawnStickmanIfExisted", [this] { ReSpawnStickmanIfExisted(); });
}

// Measures the per-level lists against level_locks, because that is the list Show walks; entry i
// of each list belongs to the same card. The vehicle list may be longer than kVehicleCount but not
// shorter, since it is indexed directly by the vehicle value.
void LevelPopup::Validate(engine::AssetErrors& errors) const {
    const std::size_t levels = level_locks.size();
    if (levels > prices.size()) {
        errors.AddField("level_locks", "shows " + std::to_string(levels) + " levels, but only " +
                                           std::to_string(prices.size()) + " have a price");
    }
    auto check = [&](const char* field, std::size_t size) {
        if (size != levels) {
            errors.AddField(field, "has " + std::to_string(size) + " entries, level_locks has " +
                                       std::to_string(levels));
        }
    };
    check("level_templates", level_templates.size());
    check("btn_tries", btn_tries.size());
    check("level_prices", level_prices.size());
    check("btn_levels", btn_levels.size());
    if (static_cast<int>(vehicles.size()) < kVehicleCount) {
        errors.AddField("vehicles", "has " + std::to_string(vehicles.size()) +
                                        " entries, one per vehicle value needs " +
                                        std::to_string(kVehicleCount));
    }
}

void LevelPopup::OnEnable() {
    RequestBanner();
}

void LevelPopup::Show(const std::any& data) {
    Popup::Show(data);
    UIController* ui = Controller();
    if (!ui) return;
    // The video offer grows with progress: with 3 unlocks counted it is 3 * 300 + 500 = 1400
    // coins.
    coin = ui->level_count_unlock() * 300 + 500;
    if (txt_video_coin) txt_video_coin->text = "+" + std::to_string(coin);

    const int balance = ui->coin();
    for (int i = 0; i < static_cast<int>(level_locks.size()); ++i) {
        const bool owned = ui->level_owened(i);
        const int price = prices.at(i);
        engine::GameObject* lock = level_locks[i].get();
        if (lock) {
            lock->SetActive(!owned);
            // Only a locked level that the balance covers wiggles. The test matches the one in
            // SelectLevel, so an exact balance counts as enough: 3000 coins make the level priced
            // 3000 wiggle.
            const bool still = owned || balance < price;
            for (auto* wiggle : lock->GetComponentsInChildren<engine::TweenAnimation>(true)) {
                if (still) {
                    wiggle->Pause();
                    // A wiggle paused mid-swing would leave its picture tilted.
                    wiggle->transform()->set_local_euler_angles(engine::Vec3(0));
                } else {
                    wiggle->Play();
                }
            }
            // The lock can be tilted itself, apart from the animated objects handled in the loop.
            if (still) lock->transform()->set_local_euler_angles(engine::Vec3(0));
        }
        SetActive(At(btn_tries, i), !owned);
        if (engine::Text* label = At(level_prices, i)) label->text = std::to_string(price);
        if (ButtonEffectLogic* button = At(btn_levels, i)) {
            // Show runs many times on the same buttons, so the old listener goes first; otherwise
            // one tap would select the level once per earlier Show. The index is captured by value
            // because the tap comes after the loop has ended.
            button->on_click.RemoveAllListeners();
            button->on_click.AddListener([this, i] { SelectLevel(i); });
        }
        if (ButtonEffectLogic* button = At(btn_tries, i)) {
            button->on_click.RemoveAllListeners();
            button->on_click.AddListener([this, i] { TryLevel(i); });
        }
    }
}

// Leaving the list brings the home screen back to life: the ASound that a run stops plays again
// and the intro that SpawnLevel stops is replayed.
void LevelPopup::Hide() {
    Popup::Hide();
    UIController* ui = Controller();
    if (!ui) return;
    if (ui->ASound) ui->ASound->Play();
    if (HomeIntro* intro = engine::FindObjectOfType<HomeIntro>(true)) intro->Replay();
    if (ui->HomePopup) ui->HomePopup->Show();
}

// An owned level is saved as the current choice and started. A locked one is either refused for
// lack of coins or leads to the confirmation, and nothing is paid until PurchaseLevel runs from
// there.
void LevelPopup::SelectLevel(int index) {
    UIController* ui = Controller();
    if (!ui) return;
    if (ui->level_owened(index)) {
        ui->set_level_use(index);
        // The interstitial is requested before the run is set up, and its outcome is not waited
        // for.
        RequestInterstitial();
        SpawnLevel();
        if (ui->IngamePopup) ui->IngamePopup->Show();
        HideScale();
        return;
    }
    if (ui->coin() < prices.at(index)) {
        Toast("Not enough coin", false);
        return;
    }
    if (!confirm) return;
    confirm->SetActive(true);
    engine::Transform* panel = confirm->transform();
    // A scale tween left from an earlier opening would work against the new one, so it is ended
    // before the panel restarts from zero.
    engine::KillTweens(panel);
    panel->set_local_scale(engine::Vec3(0));
    engine::DOScale(panel, 1.0f, 0.2f).SetUpdate(engine::TimeKind::Real);
    if (btn_confirm) {
        // The confirm button is shared by all levels. Without clearing it, a level that was
        // offered earlier and not bought would be purchased together with this one.
        btn_confirm->on_click.RemoveAllListeners();
        btn_confirm->on_click.AddListener([this, index] { PurchaseLevel(index); });
    }
}

// Takes the price without comparing it to the balance; SelectLevel makes that comparison before it
// opens the confirmation.
void LevelPopup::PurchaseLevel(int index) {
    UIController* ui = Controller();
    if (!ui) return;
    if (engine::GameObject* lock = At(level_locks, index)) lock->SetActive(false);
    SetActive(At(btn_tries, index), false);
    ui->set_coin(ui->coin() - prices.at(index));
    ui->set_level_owened(index, true);
    Toast("Unlock this level", true);
    if (confirm) confirm->SetActive(false);
    ui->UpdateNotify();
    // The count must rise before Show, which derives the video offer from it: going from 2 to 3
    // unlocks lifts the offer from 1100 to 1400. Show also stops the wiggle on levels the reduced
    // balance no longer covers.
    ui->set_level_count_unlock(ui->level_count_unlock() + 1);
    Show();
}

void LevelPopup::TryLevel(int index) {
    // The reward arrives later, when this screen may be gone, so the callback holds a Ref and
    // tests it instead of using the raw pointer.
    engine::Ref<LevelPopup> self = this;
    RequestRewardedVideo(
        [self, index] {
            UIController* ui = Controller();
            if (!self || !ui) return;
            Toast("Try level " + std::to_string(index + 1), true);
            // The trial is kept apart from level_use, so the player's saved choice survives it.
            // SpawnLevel reads and clears it. The toast counts from one: index 4 reads "Try level
            // 5".
            ui->set_level_try(index);
            self->SpawnLevel();
            if (ui->IngamePopup) ui->IngamePopup->Show();
            self->HideScale();
        },
        [] { Toast("Try again!", false); }, "video_home");
}

void LevelPopup::VideoCoin() {
    engine::Ref<LevelPopup> self = this;
    RequestRewardedVideo(
        [self] {
            UIController* ui = Controller();
            if (!self || !ui) return;
            Toast("You got " + std::to_string(self->coin) + " coins", true);
            ui->set_coin(ui->coin() + self->coin);
            if (ui->PanelMoney && self->btn_video_coin) {
                ui->PanelMoney->Effect(self->btn_video_coin->position(), kCoinEffectSize);
            }
            // Refreshes the cards, since the added coins may have made more levels affordable.
            self->Show();
        },
        [] { Toast("Try again!", false); }, "video_home");
}

void LevelPopup::SpawnLevel() {
    UIController* ui = Controller();
    if (!ui) return;
    // The level list and the results screen take taps for the 0.2 s of their scale-out, and a
    // replay pressed twice runs twice: one run at a time, or a second level and figure would be
    // built over the first.
    if (spawn_setup_.IsActive()) return;
    RunTally::Reset();
    ui->set_level_count_play(ui->level_count_play() + 1);

    // Later rules override earlier ones: a forced level replaces the saved one, a hero or vehicle
    // trial moves the run to level 0, and a level trial beats them all. With level_use 6 and
    // vehicle_try 2 the run uses level 0; with level_try 4 as well it uses level 4.
    int level = forced_level_ >= 0 ? forced_level_ : ui->level_use();
    if (ui->hero_try() > 0 || ui->vehicle_try() > 0) level = 0;
    engine::AssetRef<engine::Prefab> level_file = forced_template_;
    if (ui->level_try() > 0) {
        level = ui->level_try();
        // Clearing the trial here limits it to one run, so a replay falls back to the other rules.
        // The local copy carries the number into the delayed call, and dropping the file keeps
        // PlayLevelFile's choice from hiding the trial.
        ui->set_level_try(0);
        level_file = {};
    }

    // Bombs and objects tagged "damage" left from the previous run are removed before the new
    // level is built.
    for (BombReactiveForce* bomb : engine::FindObjectsOfType<BombReactiveForce>()) {
        engine::Destroy(bomb->game_object());
    }
    for (engine::GameObject* hazard : engine::GameObject::FindGameObjectsWithTag("damage")) {
        engine::Destroy(hazard);
    }
    // Attackers leave the level for the camera and the run container, so the level's own
    // clearing never reaches them.
    for (Ironman* attacker : engine::FindObjectsOfType<Ironman>(true)) {
        engine::Destroy(attacker->game_object());
    }
    for (VenomSpaceship* attacker : engine::FindObjectsOfType<VenomSpaceship>(true)) {
        engine::Destroy(attacker->game_object());
    }
    if (HomeIntro* intro = engine::FindObjectOfType<HomeIntro>(true)) intro->Stop();

    // The handle stays active until the call fires, which is what the check at the top of
    // SpawnLevel relies on. The level and file are captured by value, so later changes to the
    // saved choices do not alter this run.
    spawn_setup_ = engine::DelayedCall(
        0.2f,
        [this, level, level_file] {
            UIController* ui = Controller();
            if (!ui) return;
            // The index and its slot matter only when no file was chosen; a file is used whatever
            // the number is.
            if (!level_file && (level < 0 || level >= static_cast<int>(level_templates.size()) ||
                                !level_templates[level])) {
                engine::Log::Error("LevelPopup: no template for level {}", level);
                return;
            }
            const engine::Prefab& chosen = level_file ? *level_file : *level_templates[level];
            engine::GameObject* instance = chosen.Instantiate(ui->pool.get());
            engine::Transform* t = instance->transform();
            // Sets the position, rotation and local scale explicitly, so the values stored in the
            // template do not shift the level.
            t->set_position(engine::Vec3(0));
            t->set_local_scale(engine::Vec3(1));
            t->set_euler_angles(engine::Vec3(0));
            instance->SetActive(true);
            if (CameraFollow* follow = CameraFollow::instance.get()) follow->set_enabled(true);
            if (ui->PanelMoney) ui->PanelMoney->ChangeColorText(false);
            if (ui->ASound) ui->ASound->Stop();
            // Must follow the instantiation, because the start marker is part of the new level.
            // The camera is enabled before this, and SpawnStickman then tells it to look for its
            // target.
            SpawnStickman();
            engine::Ref<Popup> mission_panel = ui->MissionIngamePopup;
            // The mission panel waits a further 2 s, about 2.2 s after SpawnLevel was called. It
            // is held by a Ref because it may be destroyed in that time.
            engine::DelayedCall(
                2,
                [mission_panel] {
                    if (mission_panel) mission_panel->Show();
                },
                engine::TimeKind::Real, mission_panel.get());
        },
        engine::TimeKind::Real, this);
}

// An index outside the template list is refused before anything changes, so the home screen stays
// open.
bool LevelPopup::PlayLevel(int index) {
    UIController* ui = Controller();
    if (!ui || index < 0 || index >= static_cast<int>(level_templates.size())) return false;
    forced_level_ = index;
    if (ui->HomePopup) ui->HomePopup->game_object()->SetActive(false);
    SpawnLevel();
    if (ui->IngamePopup) ui->IngamePopup->Show();
    return true;
}

bool LevelPopup::PlayLevelFile(const std::string& path) {
    UIController* ui = Controller();
    if (!ui) return false;
    engine::AssetErrors errors;
    std::shared_ptr<const engine::Prefab> loaded = engine::Assets::Load<engine::Prefab>(path, errors);
    // On a failed load the messages are logged, and both the home screen and any file chosen
    // earlier stay as they were.
    if (!loaded) {
        for (const auto& m : errors.messages()) engine::Log::Error("{}", m);
        return false;
    }
    forced_template_ = engine::AssetRef<engine::Prefab>(path, loaded);
    if (ui->HomePopup) ui->HomePopup->game_object()->SetActive(false);
    SpawnLevel();
    if (ui->IngamePopup) ui->IngamePopup->Show();
    return true;
}

// Puts the player at the level's marker, on foot or in a vehicle. Without a marker, or with an
// unusable vehicle slot, it logs an error and spawns nothing.
void LevelPopup::SpawnStickman() {
    UIController* ui = Controller();
    if (!ui) return;
    engine::GameObject* marker = engine::GameObject::Find("player_position");
    if (!marker) {
        engine::Log::Error("LevelPopup: the level has no \"player_position\" marker");
        return;
    }
    const engine::Vec3 at = marker->transform()->position();

    int v = ui->vehicle_use();
    // A vehicle trial wins over the saved vehicle. Values below 1 mean the figure on foot, which
    // is why slot 0 of the vehicle list is not read here.
    if (ui->vehicle_try() > 0) v = ui->vehicle_try();
    if (v < 1) {
        engine::GameObject* figure = engine::Instantiate(stickman);
        if (!figure) return;
        stick_spawned = figure;
        if (auto* s = figure->GetComponent<Stickman>()) s->UpdatePosition(engine::Vec2(at.x, at.y));
    } else {
        if (v >= static_cast<int>(vehicles.size()) || !vehicles[v]) {
            engine::Log::Error("LevelPopup: no template for vehicle {}", v);
            return;
        }
        engine::GameObject* ride = engine::Instantiate(vehicles[v]);
        if (!ride) return;
        // Vehicles start above the marker: 10 units when the object's name contains "bike" in
        // lower case, otherwise 5. With the marker at y = 3, a bike starts at y = 13 and other
        // vehicles at y = 8.
        const float lift = ride->name().find("bike") != std::string::npos ? 10.0f : 5.0f;
        ride->transform()->set_position(at + engine::Vec3(0, 1, 0) * lift);
        stick_spawned = ride;
    }
    // Runs after the spawn so that the new figure or vehicle is there to be found.
    if (CameraFollow* follow = CameraFollow::instance.get()) follow->FindTarget();
}

// Swaps the player object within the current level and does nothing before a first spawn. The
// reference is cleared first, so it stays empty if SpawnStickman returns early.
void LevelPopup::ReSpawnStickmanIfExisted() {
    if (!stick_spawned) return;
    engine::Destroy(stick_spawned.get());
    stick_spawned.reset();
    SpawnStickman();
    if (UIController* ui = Controller(); ui && ui->IngamePopup) ui->IngamePopup->UpdateBtnPose();
}

}  // namespace game
