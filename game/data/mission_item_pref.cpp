/*
 * Turns a list of progress slots into compact JSON text and back. Reading is all or nothing: one
 * malformed item rejects the whole record, so a caller never receives part of a player's progress.
 */
#include "game/data/mission_item_pref.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

namespace game {

namespace {

// A member that is present must be a whole number that fits the record's int.
bool ReadInt(const nlohmann::json& item, const char* name, int& out) {
    auto it = item.find(name);
    // `out` is left untouched, so the 0 that the slot was created with stands.
    if (it == item.end()) return true;
    // This test must come before the signed one, because is_number_integer is also true for
    // unsigned values. A number above the signed 64-bit range would wrap if it were read as int64.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(value);
        return true;
    }
    // Negative whole numbers get past this line; a number written as 3.0 is a float and is
    // refused.
    if (!it->is_number_integer()) return false;
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::string ProgressRecordToJson(const std::vector<mission_item_pref>& progresses) {
    // ordered_json keeps the order of insertion; the plain json type would sort the members as
    // current, index, level.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const mission_item_pref& p : progresses) {
        nlohmann::ordered_json item;
        item["level"] = p.level;
        item["index"] = p.index;
        item["current"] = p.current;
        items.push_back(std::move(item));
    }
    nlohmann::ordered_json record;
    record["progresses"] = std::move(items);
    return record.dump();
}

std::optional<std::vector<mission_item_pref>> ParseProgressRecord(std::string_view text) {
    const engine::JsonParse parsed = engine::ParseJsonText(text, false);
    if (!parsed.ok()) return std::nullopt;
    const nlohmann::json& json = parsed.value;
    if (!json.is_object()) return std::nullopt;
    std::vector<mission_item_pref> progresses;
    auto list = json.find("progresses");
    if (list == json.end()) return progresses;
    if (!list->is_array()) return std::nullopt;
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) return std::nullopt;
        mission_item_pref p;
        if (!ReadInt(item, "level", p.level) || !ReadInt(item, "index", p.index) ||
            !ReadInt(item, "current", p.current)) {
            return std::nullopt;
        }
        progresses.push_back(p);
    }
    return progresses;
}

}  // namespace game
