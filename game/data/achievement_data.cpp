/*
 * Checks the achievement goals and resolves saved slots to them.
 */
#include "game/data/achievement_data.h"

namespace game {

void AchievementData::Validate(engine::AssetErrors& errors) const {
    ValidateMissionList(missions1, "missions1", errors);
}

const mission* AchievementData::MissionOf(const mission_item_pref& slot) const {
    // With three goals, indexes 0 to 2 pass, while -1 and 3 give null.
    if (slot.index < 0 || slot.index >= static_cast<int>(missions1.size())) return nullptr;
    return &missions1[static_cast<std::size_t>(slot.index)];
}

}  // namespace game
