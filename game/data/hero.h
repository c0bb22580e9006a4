#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// The hero skins a player can wear. The values are stored in saved state and index the shop's
/// hero list and the skin table, so they never change.
enum class hero {
    spider = 0,
    iron = 1,
    captain = 2,
    panther = 3,
    bat = 4,
    huk = 5,
    doll = 6,
    squid_player = 7,
    squid_soldier = 8,
};

/// Number of `hero` values; the shop lists one entry per value.
inline constexpr int kHeroCount = 9;

}  // namespace game

ENGINE_ENUM_NAMES(game::hero, {"spider", 0}, {"iron", 1}, {"captain", 2}, {"panther", 3},
                  {"bat", 4}, {"huk", 5}, {"doll", 6}, {"squid_player", 7}, {"squid_soldier", 8})
