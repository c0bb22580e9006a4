#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace game {

/// Command-line choices of the executable.
struct AppOptions {
    bool headless = false;
    /// Headless: draw every frame into the off-screen surface, as a window would (profiling).
    bool draw_every_frame = false;
    std::optional<int> frames;
    std::string data_dir;
    bool fresh_data = false;
    std::uint32_t seed = 12345;
    bool validate_assets = false;
    std::string script;
    std::string screenshot;
    std::string scene;
    /// A level number of the level list, or the name of a level file (levels/NAME.json).
    std::string level;
    std::string assets;
    /// "local": the house-ad service; "none": no ad ever loads (every rewarded video fails).
    std::string ads = "local";
    /// Device locale and UTC offset in minutes instead of the system's ("fr_FR", +60).
    std::optional<std::string> lang;
    std::optional<int> tz_offset_minutes;
    /// Window (or, headless, off-screen surface) size in pixels; none: the stored or default size.
    std::optional<std::pair<int, int>> size;
    /// Render one level ("3", "level_03" or "levels/level_03.json") to this PNG and exit.
    std::string preview_level;
    std::string preview_out;
    /// Play every level (or `autoplay_level`) through the screens and print one line per run.
    bool autoplay = false;
    std::optional<int> autoplay_level;
};

/// Reads "WxH" (e.g. "2340x1080"): both between 16 and 16384 pixels. Nothing for anything else.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

/// Builds the engine and the game from the options and runs until the player quits (or the
/// frame count, the script or the validation ends). Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace game
