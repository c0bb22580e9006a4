#pragma once

#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "game/data/mission.h"
#include "game/data/mission_item_pref.h"

namespace game {

/// The achievement table (assets/data/achievement_data.json): one list of goals, which saved
/// achievement slots index directly.
struct AchievementData {
    static constexpr const char* kPath = "data/achievement_data.json";

    std::vector<mission> missions1;

    void Fields(engine::FieldVisitor& v) { v("missions1", missions1); }
    /// Called by the table loader: a negative target is an error.
    void Validate(engine::AssetErrors& errors) const;

    /// The goal an achievement slot points at (its level is not consulted); null when its
    /// index is outside the list.
    const mission* MissionOf(const mission_item_pref& slot) const;
};

}  // namespace game
