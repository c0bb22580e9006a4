#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The names of an enumeration's values, for templates, scripts and dumps.
struct EnumInfo {
    const char* type_name;
    std::vector<std::pair<std::string, int>> values;

    std::optional<int> ValueOf(std::string_view name) const;
    /// The name of a value, or its decimal digits when it has none.
    std::string NameOf(int value) const;
};

/// Specialise through ENGINE_ENUM_NAMES for every enumeration that templates may set.
template <class E>
const EnumInfo& EnumNames();

}  // namespace engine

/// Declares the names of an enumeration: ENGINE_ENUM_NAMES(hero, {"spider", 0}, {"iron", 1}).
/// Use at namespace scope in a header, outside any namespace.
#define ENGINE_ENUM_NAMES(Enum, ...)                                     \
    template <>                                                          \
    inline const ::engine::EnumInfo& ::engine::EnumNames<Enum>() {       \
        static const ::engine::EnumInfo info{#Enum, {__VA_ARGS__}};      \
        return info;                                                     \
    }
