#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// What a coin panel counts. Only `coin` is earned and spent.
enum class currency {
    coin = 0,
    star = 1,
};

}  // namespace game

ENGINE_ENUM_NAMES(game::currency, {"coin", 0}, {"star", 1})
