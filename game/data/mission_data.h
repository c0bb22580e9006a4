#pragma once

#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "game/data/mission.h"
#include "game/data/mission_item_pref.h"

namespace game {

/// The mission table (assets/data/mission_data.json): three lists of goals. A saved slot names
/// a list by its level (1, 2 or 3) and an entry by its index.
struct MissionData {
    static constexpr const char* kPath = "data/mission_data.json";

    std::vector<mission> missions1;
    std::vector<mission> missions2;
    std::vector<mission> missions3;

    void Fields(engine::FieldVisitor& v) {
        v("missions1", missions1);
        v("missions2", missions2);
        v("missions3", missions3);
    }
    /// Called by the table loader: a negative target is an error.
    void Validate(engine::AssetErrors& errors) const;

    /// The list of a slot level: 1 → missions1, 2 → missions2, 3 → missions3; null otherwise.
    const std::vector<mission>* ListOfLevel(int level) const;
    /// The goal a mission slot points at; null when its level or index is outside the table.
    const mission* MissionOf(const mission_item_pref& slot) const;
};

}  // namespace game
