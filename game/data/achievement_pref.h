#pragma once

#include <vector>

#include "engine/core/field_visitor.h"
#include "game/data/mission_item_pref.h"

namespace game {

/// Saved progress of every achievement: one slot per entry of the achievement list, fixed when
/// the record is first created. Stored as ProgressRecordToJson text under
/// "achievement_pref_string".
struct achievement_pref {
    std::vector<mission_item_pref> progresses;

    void Fields(engine::FieldVisitor& v) { v("progresses", progresses); }
};

}  // namespace game
