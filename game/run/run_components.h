#pragma once

namespace game {

/// Registers the component types of game/run/ with the engine and their static resets.
void RegisterRunComponents();

}  // namespace game
