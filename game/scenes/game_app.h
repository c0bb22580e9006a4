#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace game {

/// Command-line choices of the executable.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;
    std::string data_dir;
    bool fresh_data = false;
    std::uint32_t seed = 12345;
    bool validate_assets = false;
    std::string script;
    std::string screenshot;
    std::string scene;
    std::optional<int> level;
    std::string assets;
    /// Width and height of the headless surface; the default size when empty.
    std::optional<std::pair<int, int>> size;
};

/// Reads "WxH" (each 200 to 8192 pixels); nothing for anything else.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text);

/// Builds the engine and the game from the options and runs until the player quits (or the
/// frame count, the script or the validation ends). Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace game
