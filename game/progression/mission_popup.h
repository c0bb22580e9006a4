#pragma once

#include <vector>

#include "engine/core/prefab.h"
#include "game/data/mission_data.h"
#include "game/screens/popup.h"

namespace game {

class MissionItem;

/// The missions screen: one row per mission slot, in saved order, each claimable once its
/// target is reached. Every claim raises the saved claim counter; from the 10th claim on a
/// claimed slot moves to the second mission list and from the 20th to the third, so missions
/// grow harder as the player goes on.
class MissionPopup : public Popup {
    ENGINE_COMPONENT(MissionPopup)

public:
    /// Claims from which a claimed slot moves to missions2 and to missions3.
    static constexpr int kSecondListClaims = 10;
    static constexpr int kThirdListClaims = 20;

    /// The row template (a MissionItem).
    engine::AssetRef<engine::Prefab> item;
    engine::AssetRef<game::MissionData> mission_data;
    /// The parent of the rows (the scroll view's content).
    engine::Ref<engine::Transform> container;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;

    /// Opens and lists every mission slot; `data` is not read.
    void Show(const std::any& data = {}) override;
    /// The rows' claim callback: counts the claim, restarts slot `index` at 0 (moving it to a
    /// later list when the claim count says so), sets its row up again and saves the record.
    void OnClaimItem(int index);

    /// The level a slot takes after a claim that brought the claim count to `claims`: 2 from
    /// kSecondListClaims, 3 from kThirdListClaims, never lower than its own. A list too short
    /// for the slot's index is skipped, so the slot keeps its earlier definition.
    static int LevelAfterClaim(int claims, const mission_item_pref& slot,
                               const game::MissionData& data);

    const std::vector<engine::Ref<MissionItem>>& items() const { return items_; }

private:
    void SetupRow(int index, bool claimed);

    std::vector<engine::Ref<MissionItem>> items_;
};

}  // namespace game
