/*
 * Translates between enumeration names and values by searching the list in order, so the first
 * matching pair wins either way.
 */
#include "engine/core/enum_names.h"

namespace engine {

std::optional<int> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : values) {
        if (n == name) return v;
    }
    return std::nullopt;
}

std::string EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values) {
        if (v == value) return n;
    }
    return std::to_string(value);
}

}  // namespace engine
