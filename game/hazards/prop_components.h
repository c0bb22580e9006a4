#pragma once

namespace game {

/// Registers the flying attackers and the moving props and relays of game/hazards/.
void RegisterPropComponents();

}  // namespace game
