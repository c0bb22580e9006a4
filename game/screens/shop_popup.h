#pragma once

#include <vector>

#include "engine/core/prefab.h"
#include "game/data/hero_skin.h"
#include "game/data/shop_data.h"
#include "game/screens/popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffectLogic;

/// The shop, one screen with two faces: heroes (skins of the figure) and vehicles. On each face
/// the player selects an owned item, buys a locked one with coins after a confirmation, tries
/// any item for one run for a rewarded video, or earns coins by video. Opened from the home
/// screen and from the in-game screen; a purchase during play also selects the item for the
/// running game.
///
/// Every per-item list is indexed by the item's enumeration value (`hero`, `vehicle`; vehicle 0
/// is `none`, on foot, always owned) and has at least one entry per value.
class ShopPopup : public Popup {
    ENGINE_COMPONENT(ShopPopup)

public:
    // Designer fields.
    engine::AssetRef<ShopData> shop_data;
    engine::Ref<engine::Text> txt_title;
    /// The two pages; one is shown at a time.
    engine::Ref<engine::GameObject> hero, vehicle;
    /// Per item: the lock overlay; its children's tween animations wiggle while affordable.
    std::vector<engine::Ref<engine::GameObject>> hero_locks, vehicle_locks;
    std::vector<engine::Ref<engine::Text>> hero_prices, vehicle_prices;
    engine::Ref<engine::GameObject> confirm;
    engine::Ref<ButtonEffectLogic> btn_confirm;
    /// The confirmation's question; names the item and its price when set.
    engine::Ref<engine::Text> txt_confirm;
    std::vector<engine::Ref<ButtonEffectLogic>> btn_heroes, btn_vehicles;
    std::vector<engine::Ref<ButtonEffectLogic>> btn_try_heroes, btn_try_vehicles;
    engine::Ref<engine::Text> txt_video_coin;
    /// The flying coins of the video-coin offer start here.
    engine::Ref<engine::Transform> btn_video_coin;
    /// Per item: the picture of what it sells, drawn when a face is built from the templates the
    /// level list spawns (its figure wearing the hero; its vehicle).
    std::vector<engine::Ref<engine::Image>> hero_pictures, vehicle_pictures;
    /// Per item: the badge shown on the item in use.
    std::vector<engine::Ref<engine::GameObject>> hero_selected, vehicle_selected;
    /// Per hero: its name label, filled from the hero table's display names.
    std::vector<engine::Ref<engine::Text>> hero_names;
    /// Per vehicle: its name label (written in the template).
    std::vector<engine::Ref<engine::Text>> vehicle_names;
    engine::AssetRef<HeroSkin> skin_data;

    // Set by code.
    /// Coins of the video-coin offer: 500 + 300 per item bought on the open face.
    int coin = 500;
    bool isHeroShop = true;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// "ShowHeroes" and "ShowVehicles" (Show with true / false), "VideoCoin", and the base's.
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;

    /// `data`: a bool, true for the hero shop, false for the vehicle shop (missing: heroes).
    void Show(const std::any& data = {}) override;
    void ShowHeroShop();
    void ShowVehicleShop();
    void VideoCoin();

    /// The item button of hero `index` / vehicle `index` (what a tap on it does).
    void SelectHero(int index);
    void SelectVehicle(int index);
    /// The confirm button after SelectHero / SelectVehicle opened it.
    void PurchaseHero(int index);
    void PurchaseVehicle(int index);
    /// The try buttons.
    void TryHero(int index);
    void TryVehicle(int index);

private:
    /// Stores the selection, toasts, applies it to the running game and closes the shop.
    void UseHero(int index);
    void UseVehicle(int index);
    void OpenConfirm(bool heroes, int index);
    void ShowPictures(bool heroes);
    /// A trial was granted: close the shop, leave home, run it.
    void StartTrial();
};

}  // namespace game
