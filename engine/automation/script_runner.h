#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

class Engine;
class GameObject;

/// What the script runner needs from the layers above the core: the UI (taps), the renderer
/// (screenshots) and the game (dumps). Unset hooks make their commands fail with a clear line.
struct ScriptHooks {
    /// Screen point (pixels) at the centre of a UI element or world object; none when it has
    /// no place on screen.
    std::function<std::optional<Vec2>(GameObject*)> screen_point;
    std::function<void(Vec2)> pointer_down;
    std::function<void(Vec2)> pointer_up;
    /// A keyboard key by name ("space", "left", "escape") pressed or released.
    std::function<void(const std::string&, bool)> key;
    /// The text a label or text mesh on the object shows.
    std::function<std::optional<std::string>(GameObject*)> text_of;
    /// Renders the current frame into a PNG.
    std::function<bool(const std::filesystem::path&)> screenshot;
    /// The game's parts of `dump`: typed saved-state properties, the run's figures, open screens.
    std::function<nlohmann::json()> properties;
    std::function<nlohmann::json()> run;
    std::function<std::vector<std::string>()> active_screens;
};

/// Runs a test script against the live game, one command per line (`#` starts a comment):
///   frames N                   run N frames
///   wait SECONDS               run frames for that much real time
///   tap NAME                   press and release at NAME's centre (UI first, then colliders)
///   press NAME / release NAME  pointer down / up at NAME
///   hold NAME SECONDS          press, wait, release
///   key KEY [SECONDS]          press a key, hold it (one frame by default), release it
///   call NAME.Action           run an action that a component lists
///   expect-text NAME "TEXT"    the label or text mesh on NAME shows TEXT
///   expect-active NAME true|false
///   expect-field NAME [OP] VALUE   a field (`Component.field`) compares to a JSON value;
///                                  OP is one of == != < <= > >= (default ==)
///   expect-store KEY [OP] VALUE    a stored value
///   set-store KEY VALUE        store an integer (or a "quoted" text)
///   wait-until SECONDS COMMAND run frames until the expect-… COMMAND holds; fail after SECONDS
///   screenshot FILE            write a PNG of the current frame
///   dump FILE                  write saved state and run figures as JSON
///   load-scene NAME            replace the scenes with assets/scenes/NAME.json now
///   echo TEXT                  print a line
/// NAME forms are those of ResolveName. Relative files are written into `output_dir`.
/// A failed command prints "FILE:LINE: COMMAND: expected …, found …" and ends the run.
class ScriptRunner {
public:
    ScriptRunner(Engine& engine, ScriptHooks hooks, std::filesystem::path output_dir);

    /// Runs a script file; returns 0 when every command passed, 1 otherwise.
    int RunFile(const std::filesystem::path& script);
    /// Runs script text (tests); `source` names it in messages.
    int RunText(const std::string& text, const std::string& source = "script");

    /// The last failure line, empty when none.
    const std::string& failure() const { return failure_; }
    /// Writes the dump JSON (also used by tests).
    nlohmann::json Dump() const;
    /// Caps the real time (seconds) a whole script may run; a command that would go past it
    /// runs nothing and fails its line. Unlimited by default; the fuzz harness sets one.
    void set_time_limit(double seconds) { time_limit_ = seconds; }

private:
    bool RunLine(const std::vector<std::string>& words, const std::string& line);
    bool Check(const std::vector<std::string>& words, std::string& found, std::string& expected);
    bool Fail(const std::string& message);
    std::filesystem::path OutputPath(const std::string& file) const;
    void Frames(int count);
    void Seconds(double seconds);
    bool PointerAt(const std::string& name, bool down);

    Engine& engine_;
    ScriptHooks hooks_;
    std::filesystem::path output_dir_;
    std::string source_;
    int line_number_ = 0;
    std::string failure_;
    double time_limit_ = -1;  // none
    double time_used_ = 0;
    bool over_time_ = false;
};

/// Splits a script line into words; "quoted text" is one word (without its quotes, with \" kept).
std::vector<std::string> SplitScriptLine(const std::string& line);

}  // namespace engine
