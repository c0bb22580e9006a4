#pragma once

#include <vector>

#include "engine/core/prefab.h"
#include "game/data/achievement_data.h"
#include "game/screens/popup.h"

namespace game {

class MissionItem;

/// The achievements screen: one row per achievement slot, in saved order. Achievements are
/// repeatable: a claim restarts the count from 0 toward the same target. No counter is raised.
class AchievementPopup : public Popup {
    ENGINE_COMPONENT(AchievementPopup)

public:
    /// The row template (a MissionItem).
    engine::AssetRef<engine::Prefab> item;
    engine::AssetRef<game::AchievementData> achievement_data;
    /// The parent of the rows (the scroll view's content).
    engine::Ref<engine::Transform> container;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;

    /// Opens and lists every achievement slot; `data` is not read.
    void Show(const std::any& data = {}) override;
    /// The rows' claim callback: restarts slot `index` at 0, sets its row up again and saves
    /// the record.
    void OnClaimItem(int index);

    const std::vector<engine::Ref<MissionItem>>& items() const { return items_; }

private:
    void SetupRow(int index, bool claimed);

    std::vector<engine::Ref<MissionItem>> items_;
};

}  // namespace game
