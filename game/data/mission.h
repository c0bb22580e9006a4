#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "game/data/mission_name.h"

namespace game {

/// One goal definition, shared by missions and achievements.
struct mission {
    /// The goal kind: which run figure counts toward it.
    mission_name name = mission_name::break_bone;
    /// The target must be reached within a single run (progress restarts at every run end).
    bool at_once = false;
    /// The count to reach (in the units of the figure: damage, seconds, flips...).
    int target = 0;
    /// Coins granted on claim.
    int reward = 0;

    void Fields(engine::FieldVisitor& v) {
        v("name", name);
        v("at_once", at_once);
        v("target", target);
        v("reward", reward);
    }
};

/// Reports every entry of a goal list whose target is negative, naming the list field
/// ("missions2[3].target"). A negative target would make a goal complete before any run.
void ValidateMissionList(const std::vector<mission>& list, const std::string& field,
                         engine::AssetErrors& errors);

}  // namespace game
