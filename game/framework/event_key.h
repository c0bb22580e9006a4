#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// The messages of the event bus (EventManager).
enum class EventKey {
    AssignPlayer = 0,
    CheckpointEndgame = 1,
    Endgame = 2,
    LoadScene = 3,
    LoadLevel = 4,
};

}  // namespace game

ENGINE_ENUM_NAMES(game::EventKey, {"AssignPlayer", 0}, {"CheckpointEndgame", 1}, {"Endgame", 2},
                  {"LoadScene", 3}, {"LoadLevel", 4})
