#pragma once

namespace game {

/// Registers the ad layer's component types and the reset of its process-wide state.
void RegisterServiceComponents();

}  // namespace game
