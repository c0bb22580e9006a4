#pragma once

#include "engine/core/core.h"
#include "engine/platform/device.h"
#include "game/data/achievement_data.h"
#include "game/data/mission_data.h"
#include "game/data/saved_state.h"
#include "game/data/shop_data.h"

namespace game {

class ASound;
class CompletePopup;
class HomePopup;
class IngamePopup;
class LevelPopup;
class NotiPopup;
class PanelMoney;
class PausePopup;
class Popup;
class SettingPopup;
class ShopPopup;

/// The single controller of the home scene, where all play happens: every screen reaches every
/// other screen and the saved state through it (the saved-state properties come from
/// SavedState). It refreshes the home-screen notice dots, requests an interstitial after idle
/// time, loads the progress records at start-up, triggers the rating prompt and replays runs.
/// Screens that are built by later parts of the game (missions, achievements, lucky spin,
/// rating) are held as plain popups until then.
class UIController : public engine::Component, public SavedState {
    ENGINE_COMPONENT(UIController)

public:
    /// The live controller (the odd spelling is the game's).
    static inline engine::Ref<UIController> instace;
    /// The rating prompt has been opened in this process.
    static inline bool rate_showed = false;

    engine::Ref<game::HomePopup> HomePopup;
    engine::Ref<game::SettingPopup> SettingPopup;
    engine::Ref<game::PanelMoney> PanelMoney;
    engine::Ref<game::NotiPopup> NotiPopup;
    engine::Ref<game::IngamePopup> IngamePopup;
    engine::Ref<game::CompletePopup> CompletePopup;
    engine::Ref<game::Popup> MissionIngamePopup;
    engine::Ref<game::ShopPopup> ShopPopup;
    engine::AssetRef<game::MissionData> MissionData;
    engine::AssetRef<game::AchievementData> AchievementData;
    engine::Ref<game::Popup> MissionPopup;
    engine::Ref<game::Popup> AchievementPopup;
    engine::Ref<game::PausePopup> PausePopup;
    engine::Ref<game::LevelPopup> LevelPopup;
    engine::Ref<game::Popup> RatingPopup;
    engine::Ref<game::Popup> SpinPopup;
    engine::AssetRef<game::ShopData> ShopData;
    engine::Ref<engine::GameObject> vehicle_noti, hero_noti, achieve_noti, mission_noti, spin_noti;
    /// Container of everything a run creates; replay empties it.
    engine::Ref<engine::Transform> pool;
    /// Idle timer in real seconds.
    float time_not_interactive_to_screen = 0;
    /// The home-music player of this object.
    engine::Ref<game::ASound> ASound;
    /// Idle time after which an interstitial is requested.
    int time_show_inter_not_interactive = 30;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// The home-screen entry points, for wired buttons and scripts.
    void Actions(engine::ActionVisitor& a) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void UpdateNotify();
    engine::LocalDateTime GetNetTime() const;
    void Replay();
    void ShowSetting();
    void ShowShopHero();
    void ShowShopVehicle();
    void ShowMisison();
    void ShowAchievement();
    void ShowSpin();
    void TestLoadScene();
    /// The game's analytics hook (the ad layer's events): one event with one text parameter,
    /// passed to the analytics service.
    static void LogAFAndFB(const std::string& eventName, const std::string& key,
                           const std::string& value);

protected:
    /// Makes the coin panel count from the old stored balance to the new one.
    void OnCoinWrite(int new_value) override;

private:
    engine::Sequence IEReplay();
};

}  // namespace game
