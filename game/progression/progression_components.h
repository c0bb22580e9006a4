#pragma once

namespace game {

/// Registers the component types of missions, achievements and the lucky spin, and the reset
/// of their process statics. Called once by RegisterGameComponents.
void RegisterProgressionComponents();

}  // namespace game
