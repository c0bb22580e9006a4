#pragma once

#include <string>
#include <vector>

namespace game {

/// Loads every asset the game ships and collects every error: each template and level is
/// built (detached, not woken) so that unknown fields, unresolved paths, bad shapes and each
/// component's own checks report; each scene of the build list is built the same way; every
/// data table, art file and sound recipe is loaded. Needs a running game engine.
/// Returns the error lines, empty when everything is sound.
std::vector<std::string> ValidateAssets();

}  // namespace game
