/*
 * Runs the shop screen: Show works out the coin offer, then fills the hero or the vehicle page
 * from the prices and from the balance and ownership held by the UI controller. Filling a page
 * also wires its buttons, so a tap leads to using an owned item, to a refusal for lack of coins,
 * or to a confirmation whose button makes the purchase. A purchase writes the balance and
 * ownership through the controller and fills the page again from them. Trials and free coins wait
 * for a rewarded video and go on in its callback.
 */
#include "game/screens/shop_popup.h"

#include <string>

#include "engine/core/asset_errors.h"
#include "engine/render/tween_animation.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/hero.h"
#include "game/data/vehicle.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/home_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/shop_pictures.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"

namespace game {

namespace {

constexpr float kCoinEffectSize = 0.7f;
// A purchase during play selects the item this many real seconds later.
constexpr float kHeroSelectDelay = 1.0f;
constexpr float kVehicleSelectDelay = 0.5f;
// A granted trial closes the shop this many real seconds later.
constexpr float kTrialCloseDelay = 1.0f;

// Looked up at each use and not kept, since a new scene brings a new controller; callers test for
// null.
UIController* Controller() {
    return UIController::instace.get();
}

void Toast(const std::string& text, bool success) {
    if (UIController* ui = Controller(); ui && ui->NotiPopup)
        ui->NotiPopup->ShowNoti(text, success);
}

// Gives null for a negative index, an index past the end and an empty slot alike, so a list that
// is too short only loses the labels or buttons it lacks.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

// The running game is on screen: the purchase also selects the item for it.
bool InPlay(UIController& ui) {
    return ui.IngamePopup && ui.IngamePopup->game_object()->active_in_hierarchy();
}

// The overlay shows until the item is owned and moves only while the item can be bought. At a
// price of 1000, a balance of 800 gives a still lock, 1000 a wiggling one.
void ShowLock(engine::GameObject* lock, bool owned, bool affordable) {
    if (!lock) return;
    lock->SetActive(!owned);
    const bool still = owned || !affordable;
    for (auto* wiggle : lock->GetComponentsInChildren<engine::TweenAnimation>(true)) {
        if (still) {
            wiggle->Pause();
            // A wiggle paused mid-swing would leave its picture tilted.
            wiggle->transform()->set_local_euler_angles(engine::Vec3(0));
        } else {
            wiggle->Play();
        }
    }
    if (still) lock->transform()->set_local_euler_angles(engine::Vec3(0));
}

// Replaces the listeners instead of adding to them. The pages are filled again and again, and a
// leftover listener would run a tap's action twice or, on the confirm button, buy the item asked
// about earlier.
void Rewire(ButtonEffectLogic* button, std::function<void()> action) {
    if (!button) return;
    button->on_click.RemoveAllListeners();
    button->on_click.AddListener(std::move(action));
}

}  // namespace

void ShopPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("shop_data", shop_data);
    v("txt_title", txt_title);
    v("hero", hero);
    v("vehicle", vehicle);
    v("hero_locks", hero_locks);
    v("vehicle_locks", vehicle_locks);
    v("hero_prices", hero_prices);
    v("vehicle_prices", vehicle_prices);
    v("confirm", confirm);
    v("btn_confirm", btn_confirm);
    v("txt_confirm", txt_confirm);
    v("btn_heroes", btn_heroes);
    v("btn_vehicles", btn_vehicles);
    v("btn_try_heroes", btn_try_heroes);
    v("btn_try_vehicles", btn_try_vehicles);
    v("txt_video_coin", txt_video_coin);
    v("btn_video_coin", btn_video_coin);
    v("hero_pictures", hero_pictures);
    v("vehicle_pictures", vehicle_pictures);
    v("hero_selected", hero_selected);
    v("vehicle_selected", vehicle_selected);
    v("hero_names", hero_names);
    v("vehicle_names", vehicle_names);
    v("skin_data", skin_data);
}

void ShopPopup::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("coin", coin);
    v("isHeroShop", isHeroShop);
}

void ShopPopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    // ShowHeroes and ShowVehicles go through Show, which also recomputes the coin offer;
    // ShowHeroShop and ShowVehicleShop only switch and fill the page.
    a("ShowHeroes", [this] { Show(true); });
    a("ShowVehicles", [this] { Show(false); });
    a("ShowHeroShop", [this] { ShowHeroShop(); });
    a("ShowVehicleShop", [this] { ShowVehicleShop(); });
    a("VideoCoin", [this] { VideoCoin(); });
}

void ShopPopup::Validate(engine::AssetErrors& errors) const {
    // Reports only lists that are too short: if there were 8 heroes, 7 entries would be an error
    // and 9 would pass.
    auto check = [&](const char* field, std::size_t size, int needed, const char* kind) {
        if (static_cast<int>(size) < needed) {
            errors.AddField(field, "has " + std::to_string(size) + " entries, one per " + kind +
                                       " value needs " + std::to_string(needed));
        }
    };
    // The name, picture and badge lists are left out, because a short one only leaves what the
    // template shows there.
    check("hero_locks", hero_locks.size(), kHeroCount, "hero");
    check("hero_prices", hero_prices.size(), kHeroCount, "hero");
    check("btn_heroes", btn_heroes.size(), kHeroCount, "hero");
    check("btn_try_heroes", btn_try_heroes.size(), kHeroCount, "hero");
    check("vehicle_locks", vehicle_locks.size(), kVehicleCount, "vehicle");
    check("vehicle_prices", vehicle_prices.size(), kVehicleCount, "vehicle");
    check("btn_vehicles", btn_vehicles.size(), kVehicleCount, "vehicle");
    check("btn_try_vehicles", btn_try_vehicles.size(), kVehicleCount, "vehicle");
    if (!shop_data) errors.AddField("shop_data", "is not set");
}

void ShopPopup::Show(const std::any& data) {
    Popup::Show(data);
    // The pointer form of any_cast gives null instead of throwing when `data` is empty or holds
    // another type, so even an int 0 opens the hero page.
    const bool* heroes = std::any_cast<bool>(&data);
    isHeroShop = heroes ? *heroes : true;
    UIController* ui = Controller();
    if (!ui) return;
    const int bought = isHeroShop ? ui->hero_unlock_count() : ui->vehicle_unlock_count();
    // With 3 items bought on this page the offer is 3 * 300 + 500 = 1400 coins. VideoCoin pays the
    // stored value, the same one the label shows.
    coin = bought * 300 + 500;
    if (txt_video_coin) txt_video_coin->text = "+" + std::to_string(coin);
    if (isHeroShop) {
        ShowHeroShop();
    } else {
        ShowVehicleShop();
    }
}

// Builds the whole page from stored state, so it can be called repeatedly; PurchaseHero relies on
// this to bring locks and prices up to date.
void ShopPopup::ShowHeroShop() {
    UIController* ui = Controller();
    if (!ui || !shop_data) return;
    if (hero) hero->SetActive(true);
    if (vehicle) vehicle->SetActive(false);
    if (txt_title) txt_title->text = "HEROES SHOP";
    const int balance = ui->coin();
    for (int i = 0; i < kHeroCount; ++i) {
        // The qualifier is needed: inside this class plain `hero` is the page object, not the item
        // type.
        const bool owned = ui->hero_owened(static_cast<game::hero>(i));
        const int price = shop_data->heroes.at(i).price;
        ShowLock(At(hero_locks, i), owned, balance >= price);
        if (!owned) {
            if (engine::Text* label = At(hero_prices, i)) label->text = std::to_string(price);
        }
        if (engine::GameObject* badge = At(hero_selected, i))
            badge->SetActive(owned && ui->hero_use() == i);
        // A hero with no table entry or an empty display name keeps the label's present text.
        // OpenConfirm reads these labels for its question.
        if (engine::Text* name = At(hero_names, i); name && skin_data) {
            if (const skin* look = skin_data->Find(static_cast<game::hero>(i));
                look && !look->name.empty()) {
                name->text = look->name;
            }
        }
        // The index is captured by value because the action runs after the loop variable is gone.
        Rewire(At(btn_try_heroes, i), [this, i] { TryHero(i); });
        Rewire(At(btn_heroes, i), [this, i] { SelectHero(i); });
    }
    ShowPictures(true);
}

// Works as ShowHeroShop does, over the vehicle lists, but leaves the name labels alone.
void ShopPopup::ShowVehicleShop() {
    UIController* ui = Controller();
    if (!ui || !shop_data) return;
    if (hero) hero->SetActive(false);
    if (vehicle) vehicle->SetActive(true);
    if (txt_title) txt_title->text = "VEHICLES SHOP";
    const int balance = ui->coin();
    for (int i = 0; i < kVehicleCount; ++i) {
        const bool owned = ui->vehicle_owened(static_cast<game::vehicle>(i));
        const int price = shop_data->vehicles.at(i).price;
        ShowLock(At(vehicle_locks, i), owned, balance >= price);
        if (!owned) {
            if (engine::Text* label = At(vehicle_prices, i)) label->text = std::to_string(price);
        }
        if (engine::GameObject* badge = At(vehicle_selected, i))
            badge->SetActive(owned && ui->vehicle_use() == i);
        Rewire(At(btn_try_vehicles, i), [this, i] { TryVehicle(i); });
        Rewire(At(btn_vehicles, i), [this, i] { SelectVehicle(i); });
    }
    ShowPictures(false);
}

void ShopPopup::ShowPictures(bool heroes) {
    UIController* ui = Controller();
    LevelPopup* spawner = ui ? ui->LevelPopup.get() : nullptr;
    if (!spawner) return;
    const auto& images = heroes ? hero_pictures : vehicle_pictures;
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        engine::Image* image = images[i].get();
        if (!image) continue;
        engine::AssetRef<engine::Sprite> picture;
        if (heroes) {
            picture = ShopPictures::Hero(spawner->stickman, static_cast<game::hero>(i));
        } else if (i == 0) {
            // On foot: the figure alone, wearing the hero in use.
            picture = ShopPictures::Hero(spawner->stickman, static_cast<game::hero>(ui->hero_use()));
        } else if (i < static_cast<int>(spawner->vehicles.size())) {
            // The template list shares the vehicles' numbering, so its entry 0 is passed over; an
            // image past its end gets no new picture.
            picture = ShopPictures::Vehicle(spawner->vehicles[i]);
        }
        // With an empty picture the image keeps the sprite it has instead of going blank.
        if (picture) image->sprite = picture;
    }
}

// An owned hero is used at once, a price above the balance brings a notice, and otherwise the
// confirmation opens. The comparison is strict, so 500 coins are enough for a price of 500.
void ShopPopup::SelectHero(int index) {
    UIController* ui = Controller();
    if (!ui || !shop_data) return;
    if (ui->hero_owened(static_cast<game::hero>(index))) {
        UseHero(index);
    } else if (ui->coin() < shop_data->heroes.at(index).price) {
        Toast("Not enough coin", false);
    } else {
        OpenConfirm(true, index);
    }
}

void ShopPopup::SelectVehicle(int index) {
    UIController* ui = Controller();
    if (!ui || !shop_data) return;
    if (ui->vehicle_owened(static_cast<game::vehicle>(index))) {
        UseVehicle(index);
    } else if (ui->coin() < shop_data->vehicles.at(index).price) {
        Toast("Not enough coin", false);
    } else {
        OpenConfirm(false, index);
    }
}

// Only asks: no coins move until the confirm button calls PurchaseHero or PurchaseVehicle.
void ShopPopup::OpenConfirm(bool heroes, int index) {
    if (!confirm) return;
    if (txt_confirm && shop_data) {
        const engine::Text* name = At(heroes ? hero_names : vehicle_names, index);
        const int price =
            heroes ? shop_data->heroes.at(index).price : shop_data->vehicles.at(index).price;
        // A label reading NINJA at 1500 coins gives "UNLOCK NINJA FOR 1500?"; a missing or empty
        // label gives "UNLOCK IT FOR 1500?".
        txt_confirm->text = "UNLOCK " + (name && !name->text.empty() ? name->text : "IT") +
                            " FOR " + std::to_string(price) + "?";
    }
    confirm->SetActive(true);
    engine::Transform* panel = confirm->transform();
    // A scale tween left from an earlier opening would compete with the new one for the panel's
    // scale, so it is ended first.
    engine::KillTweens(panel);
    panel->set_local_scale(engine::Vec3(0));
    // Real time lets the panel grow even while the game's time scale is 0.
    engine::DOScale(panel, 1.0f, 0.2f).SetUpdate(engine::TimeKind::Real);
    if (heroes) {
        Rewire(btn_confirm.get(), [this, index] { PurchaseHero(index); });
    } else {
        Rewire(btn_confirm.get(), [this, index] { PurchaseVehicle(index); });
    }
}

// Reached from a tap on an owned hero and, during play, from the timer PurchaseHero starts. With
// no figure in the scene only the stored selection changes.
void ShopPopup::UseHero(int index) {
    UIController* ui = Controller();
    if (!ui) return;
    ui->set_hero_use(index);
    Toast("Hero selected!", true);
    if (Stickman* figure = Stickman::instance.get()) figure->ReloadSkin();
    HideScale();
}

void ShopPopup::UseVehicle(int index) {
    UIController* ui = Controller();
    if (!ui) return;
    ui->set_vehicle_use(index);
    Toast("Vehicle selected!", true);
    // A new vehicle means a respawn, where a new hero only needs its skin reloaded.
    if (ui->LevelPopup) ui->LevelPopup->ReSpawnStickmanIfExisted();
    HideScale();
}

// Tests again, then charges, marks ownership and counts the purchase with no wait between the
// steps. From 1200 coins a price of 500 leaves 700, and the higher count raises the hero page's
// coin offer by 300 at the next Show.
void ShopPopup::PurchaseHero(int index) {
    UIController* ui = Controller();
    if (!ui || !shop_data) return;
    const auto value = static_cast<game::hero>(index);
    const int price = shop_data->heroes.at(index).price;
    // The confirmation stays open while other taps change the balance or the owner: a second
    // charge, or a balance driven below the price, would take coins for nothing.
    if (ui->hero_owened(value) || ui->coin() < price) {
        if (confirm) confirm->SetActive(false);
        if (!ui->hero_owened(value)) Toast("Not enough coin", false);
        return;
    }
    if (engine::GameObject* lock = At(hero_locks, index)) lock->SetActive(false);
    ui->set_coin(ui->coin() - price);
    ui->set_hero_owened(value, true);
    Toast("Unlock this hero", true);
    ui->set_hero_unlock_count(ui->hero_unlock_count() + 1);
    if (confirm) confirm->SetActive(false);
    // Must follow the writes of balance and ownership, since it counts the affordable locked items
    // from both.
    ui->UpdateNotify();
    ShowHeroShop();
    // UseHero closes the shop, so the delay leaves the rebuilt page in view for a moment. Outside
    // play the hero is only unlocked and needs another tap to be selected.
    if (InPlay(*ui)) {
        engine::DelayedCall(
            kHeroSelectDelay, [this, index] { UseHero(index); }, engine::TimeKind::Real, this);
    }
}

// Keeps the order of PurchaseHero, so a change to the charging steps belongs in both.
void ShopPopup::PurchaseVehicle(int index) {
    UIController* ui = Controller();
    if (!ui || !shop_data) return;
    const auto value = static_cast<game::vehicle>(index);
    const int price = shop_data->vehicles.at(index).price;
    if (ui->vehicle_owened(value) || ui->coin() < price) {
        if (confirm) confirm->SetActive(false);
        if (!ui->vehicle_owened(value)) Toast("Not enough coin", false);
        return;
    }
    if (engine::GameObject* lock = At(vehicle_locks, index)) lock->SetActive(false);
    ui->set_coin(ui->coin() - price);
    ui->set_vehicle_owened(value, true);
    Toast("Unlock this vehicle", true);
    ui->set_vehicle_unlock_count(ui->vehicle_unlock_count() + 1);
    if (confirm) confirm->SetActive(false);
    ui->UpdateNotify();
    ShowVehicleShop();
    if (InPlay(*ui)) {
        engine::DelayedCall(
            kVehicleSelectDelay, [this, index] { UseVehicle(index); }, engine::TimeKind::Real,
            this);
    }
}

// The video ends later, when the shop may have been destroyed, so the callback holds a Ref it can
// test rather than a bare `this`. The hero is stored as a trial, apart from the selection and the
// ownership.
void ShopPopup::TryHero(int index) {
    engine::Ref<ShopPopup> self = this;
    RequestRewardedVideo(
        [self, index] {
            UIController* ui = Controller();
            if (!self || !ui) return;
            Toast("Trying this hero!", true);
            ui->set_hero_try(index);
            self->StartTrial();
        },
        [] { Toast("Try again!", false); }, "video_try_hero");
}

void ShopPopup::TryVehicle(int index) {
    engine::Ref<ShopPopup> self = this;
    RequestRewardedVideo(
        [self, index] {
            UIController* ui = Controller();
            if (!self || !ui) return;
            Toast("Trying this vehicle!", true);
            // Set before StartTrial, which starts building the run.
            ui->set_vehicle_try(index);
            self->StartTrial();
        },
        [] { Toast("Try again!", false); }, "video_try_vehicle");
}

void ShopPopup::StartTrial() {
    UIController* ui = Controller();
    if (!ui) return;
    engine::DelayedCall(
        kTrialCloseDelay,
        [this] {
            // The shop may have been closed during the delay; the test keeps Hide from running on
            // it again.
            if (game_object()->active_self()) Hide();
        },
        engine::TimeKind::Real, this);
    if (InPlay(*ui)) {
        // A run is already built: setting one up on top of it would stack a second level and
        // figure in the run container. The replay clears it first and sets up the trial.
        ui->Replay();
        return;
    }
    // With no run on screen there is nothing to clear, so the level is spawned directly. The
    // in-game popup, whose visibility InPlay tests, is shown last.
    if (ui->HomePopup) ui->HomePopup->Hide();
    if (ui->LevelPopup) ui->LevelPopup->SpawnLevel();
    if (ui->IngamePopup) ui->IngamePopup->Show();
}

void ShopPopup::VideoCoin() {
    engine::Ref<ShopPopup> self = this;
    RequestRewardedVideo(
        [self] {
            UIController* ui = Controller();
            if (!self || !ui) return;
            // The amount must be used before Show below replaces it with a newly computed offer.
            Toast("You got " + std::to_string(self->coin) + " coins", true);
            ui->set_coin(ui->coin() + self->coin);
            if (ui->PanelMoney && self->btn_video_coin) {
                ui->PanelMoney->Effect(self->btn_video_coin->position(), kCoinEffectSize);
            }
            // Fills the open page again, so locks that the new balance makes affordable begin to
            // wiggle.
            self->Show(self->isHeroShop);
        },
        [] { Toast("Try again!", false); }, "video_home");
}

}  // namespace game
