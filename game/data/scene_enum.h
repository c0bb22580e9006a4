#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// Scene build indices. `Ingame` exists in the build but is never loaded.
enum class SceneEnum {
    Splash = 0,
    Home = 1,
    Ingame = 2,
};

}  // namespace game

ENGINE_ENUM_NAMES(game::SceneEnum, {"Splash", 0}, {"Home", 1}, {"Ingame", 2})
