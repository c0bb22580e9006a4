#pragma once

#include "engine/automation/script_runner.h"

namespace game {

/// Registers the game's component types (run, screens, hazards, progression, services) and
/// their static resets.
void RegisterGameComponents();

/// Adds the game's parts of a script `dump`: saved-state properties, the run's figures, and the
/// screens open now.
void AddGameDumpHooks(engine::ScriptHooks& hooks);

}  // namespace game
