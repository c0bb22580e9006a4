/*
 * Checks a goal list for negative targets. It carries on past a bad entry so that one pass reports
 * them all, and a target of 0 is accepted.
 */
#include "game/data/mission.h"

#include <fmt/format.h>

namespace game {

void ValidateMissionList(const std::vector<mission>& list, const std::string& field,
                         engine::AssetErrors& errors) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].target < 0) {
            errors.AddField(
                fmt::format("{}[{}].target", field, i),
                fmt::format("{} is negative; a goal needs a target of 0 or more", list[i].target));
        }
    }
}

}  // namespace game
