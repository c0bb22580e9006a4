#pragma once

namespace game {

/// Registers the component types of game/hazards/ with the engine and their static resets.
void RegisterHazardComponents();
/// Registers the flying attackers and the moving props and relays (called by the above).
void RegisterPropComponents();

}  // namespace game
