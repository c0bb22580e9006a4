#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

/// Opens the home scene and goes straight into level `index` through the level list's
/// spawning, as `rideduzu --level N` does. False (with a log line) when the level does not exist.
bool LaunchLevel(engine::Engine& engine, int index);
/// The same for `rideduzu --level N` or `--level NAME`: a number is a level of the level list,
/// a name the level file levels/NAME.json (sandbox levels that are not in the list).
bool LaunchLevel(engine::Engine& engine, const std::string& level);

}  // namespace game
