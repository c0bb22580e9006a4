#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

/// Opens the home scene and goes straight into level `index` through the level list's
/// spawning, as `rideduzu --level N` does. False (with a log line) when the level does not exist.
bool LaunchLevel(engine::Engine& engine, int index);

/// As LaunchLevel, for `rideduzu --level WHAT`: a number picks a level of the list; a name of
/// letters, digits and underscores picks the off-list level assets/levels/NAME.json (the prop
/// sandbox, "sandbox_props"). Anything else is refused, so the option never reaches a file
/// outside the levels folder.
bool LaunchLevel(engine::Engine& engine, const std::string& what);

}  // namespace game
