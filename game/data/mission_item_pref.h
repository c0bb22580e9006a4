#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_visitor.h"

namespace game {

/// Saved progress of one mission or achievement (a slot).
struct mission_item_pref {
    /// Which mission list `index` points into: 1 = missions1, 2 = missions2, 3 = missions3.
    /// Every slot is created with 1; achievements carry it but never consult it.
    int level = 0;
    /// Position of the goal in that list.
    int index = 0;
    /// Progress counted toward the goal's target.
    int current = 0;

    void Fields(engine::FieldVisitor& v) {
        v("level", level);
        v("index", index);
        v("current", current);
    }

    friend bool operator==(const mission_item_pref&, const mission_item_pref&) = default;
};

/// The stored text of a progress record: compact JSON, {"progresses":[{"level":1,"index":0,
/// "current":0},...]}, members in that order.
std::string ProgressRecordToJson(const std::vector<mission_item_pref>& progresses);

/// Reads a stored progress record. Members missing from an item read as 0 and a missing
/// "progresses" as an empty list; nullopt when the text is not JSON or a member has the wrong
/// type (an item that is not an object, a number that is not a 32-bit whole number).
std::optional<std::vector<mission_item_pref>> ParseProgressRecord(std::string_view text);

}  // namespace game
