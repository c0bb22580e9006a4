/*
 * Checks the three goal lists and resolves a saved slot to its goal, first choosing the list by
 * level, then the entry by index. The returned pointers refer into the table, so they must not
 * outlive it.
 */
#include "game/data/mission_data.h"

namespace game {

void MissionData::Validate(engine::AssetErrors& errors) const {
    ValidateMissionList(missions1, "missions1", errors);
    ValidateMissionList(missions2, "missions2", errors);
    ValidateMissionList(missions3, "missions3", errors);
}

const std::vector<mission>* MissionData::ListOfLevel(int level) const {
    switch (level) {
        case 1:
            return &missions1;
        case 2:
            return &missions2;
        case 3:
            return &missions3;
        default:
            return nullptr;
    }
}

const mission* MissionData::MissionOf(const mission_item_pref& slot) const {
    const std::vector<mission>* list = ListOfLevel(slot.level);
    // Parsing a saved slot does not check its range, so it is checked here: level 0, or index 12
    // in a list of 12, gives null.
    if (!list || slot.index < 0 || slot.index >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<std::size_t>(slot.index)];
}

}  // namespace game
