#pragma once

namespace engine {
class Engine;
}

namespace game {

/// Opens the home scene and goes straight into level `index` through the level list's
/// spawning, as `rideduzu --level N` does. False (with a log line) when the level does not exist.
bool LaunchLevel(engine::Engine& engine, int index);

}  // namespace game
