#pragma once

#include <vector>

#include "engine/core/prefab.h"
#include "engine/tween/tween.h"
#include "game/screens/popup.h"

namespace engine {
class Text;
}

namespace game {

class ButtonEffectLogic;

/// The level list: pick an owned level, buy a locked one after a confirmation, try one once
/// for a rewarded video, or earn coins by video. Also sets up every run (SpawnLevel).
class LevelPopup : public Popup {
    ENGINE_COMPONENT(LevelPopup)

public:
    /// The fixed level prices, by level index.
    static const std::vector<int> prices;

    std::vector<engine::AssetRef<engine::Prefab>> level_templates;
    std::vector<engine::Ref<ButtonEffectLogic>> btn_tries;
    std::vector<engine::Ref<engine::GameObject>> level_locks;
    std::vector<engine::Ref<engine::Text>> level_prices;
    std::vector<engine::Ref<ButtonEffectLogic>> btn_levels;
    engine::Ref<engine::GameObject> confirm;
    engine::Ref<ButtonEffectLogic> btn_confirm;
    engine::Ref<engine::Text> txt_video_coin;
    engine::Ref<engine::Transform> btn_video_coin;
    /// Vehicle templates by `vehicle` value; entry 0 is never spawned.
    std::vector<engine::AssetRef<engine::Prefab>> vehicles;
    engine::AssetRef<engine::Prefab> stickman;
    /// The figure or vehicle spawned for the current run.
    engine::Ref<engine::GameObject> stick_spawned;
    /// Coins of the video-coin offer.
    int coin = 500;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    void OnEnable() override;

    void Show(const std::any& data = {}) override;
    void Hide() override;
    void VideoCoin();
    /// Sets up a run with the level chosen by the saved values; the level and the figure arrive
    /// 0.2 s (real time) later. A call while that set-up is still pending does nothing.
    void SpawnLevel();
    void SpawnStickman();
    void ReSpawnStickmanIfExisted();

    /// Goes straight into level `index` from the home screen (`rideduzu --level N`): closes the
    /// home screen, sets up the run and opens the in-game screen. The saved choices are left as
    /// they are; the level stays chosen for the replays of this home-scene load. False when there
    /// is no such level.
    bool PlayLevel(int index);
    /// The same with a level file that is not in the level list (a sandbox level,
    /// "levels/sandbox_arrows.json"). False when the file does not load.
    bool PlayLevelFile(const std::string& path);

    /// The level button of `index` (what a tap on it does).
    void SelectLevel(int index);
    void PurchaseLevel(int index);
    void TryLevel(int index);

private:
    /// The level PlayLevel chose; -1 when the saved choice applies.
    int forced_level_ = -1;
    /// The level file PlayLevelFile chose; it wins over the saved choice, a trial over it.
    engine::AssetRef<engine::Prefab> forced_template_;
    /// The pending set-up of the last SpawnLevel.
    engine::TweenHandle spawn_setup_;
};

}  // namespace game
