#pragma once

namespace game {

/// Registers the component types of game/screens/ with the engine and their static resets.
void RegisterScreenComponents();

}  // namespace game
