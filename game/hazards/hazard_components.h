#pragma once

namespace game {

/// Registers the component types of game/hazards/ with the engine and their static resets.
void RegisterHazardComponents();

}  // namespace game
