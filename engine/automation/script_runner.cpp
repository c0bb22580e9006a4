/*
 * Runs text scripts that drive the game and check its state, one command per line. RunText splits
 * a line into words and hands them to RunLine, which acts through the engine, the store or the
 * hooks and lets game time pass through Frames and Seconds, where the time limit is kept. The
 * first failing line stops the script with exit code 1. Failure travels as a false return plus the
 * text in failure_, and an empty failure_ after a false Check means a plain mismatch, which
 * wait-until needs in order to keep trying.
 */
#include "engine/automation/script_runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <sstream>

#include "engine/automation/object_names.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace engine {

using nlohmann::json;

// Splits at spaces, tabs and carriage returns. Quotes may open inside a word and are removed, so
// a"b c"d is the single word ab cd. A quote left open runs to the end of the line, and what was
// gathered still counts as a word.
std::vector<std::string> SplitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool has_word = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Only \" is an escape; a backslash before anything else is kept as it stands.
            if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                word += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Remembers that a word has begun even if nothing follows, so "" yields an empty word
            // instead of vanishing.
            has_word = true;
        } else if (c == '#' && !has_word && word.empty()) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (has_word || !word.empty()) words.push_back(word);
            word.clear();
            has_word = false;
        } else {
            word += c;
            has_word = true;
        }
    }
    if (has_word || !word.empty()) words.push_back(word);
    return words;
}

namespace {

// Longest stretch a single command may run, so that a typo cannot hang a test run.
constexpr double kMaxScriptSeconds = 3600;
// 3600 s at 60 frames a second gives 216000 frames.
constexpr double kMaxScriptFrames = kMaxScriptSeconds * 60;

// A value written in a script: JSON where it reads as JSON, else the bare word as text.
// Numbers past a double's range and runaway nesting are errors, not text.
std::optional<json> ParseValue(const std::string& text, std::string& error) {
    JsonParse parsed = ParseJsonText(text, false);
    if (parsed.ok()) return std::move(parsed.value);
    // Text such as hello is not JSON and lands here, while 5, true and null parse above and keep
    // their JSON types.
    if (parsed.fault == JsonFault::Syntax) return json(text);
    error = "'" + text.substr(0, 40) + (text.size() > 40 ? "…" : "") + "' is not a usable value: " +
            parsed.error;
    return std::nullopt;
}

// The word as a finite number in [0, max]; "5abc", "inf", "nan" and "-1" are not.
bool ParseAmount(const std::string& word, double max, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // The number must use up the whole word, so the end pointer is compared with the word's end;
    // "5abc" stops after the 5 and is refused. On failure out is left untouched.
    if (end != word.c_str() + word.size() || !std::isfinite(v) || v < 0 || v > max) return false;
    out = v;
    return true;
}

bool IsOperator(const std::string& w) {
    return w == "==" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">=";
}

// Numbers are equal within 1e-4 of the wanted value's size, and within 1e-4 flat when that size is
// below 1: for a wanted 200 the margin is 0.02, so 199.99 passes. The ordering operators use no
// margin. Values that are not both numbers can only be tested with == and !=; an ordering between
// them is false.
bool Compare(const json& found, const std::string& op, const json& want) {
    if (found.is_number() && want.is_number()) {
        const double a = found.get<double>();
        const double b = want.get<double>();
        if (op == "==") return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b));
        if (op == "!=") return std::abs(a - b) > 1e-4 * std::max(1.0, std::abs(b));
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
        return false;
    }
    if (op == "==") return found == want;
    if (op == "!=") return found != want;
    return false;
}

std::string Show(const json& value) {
    return value.is_string() ? "\"" + value.get<std::string>() + "\"" : DescribeJson(value, 80);
}

}  // namespace

// Hooks may be left empty: commands test the ones they need before calling them, and Dump writes
// null or an empty list in their place.
ScriptRunner::ScriptRunner(Engine& engine, ScriptHooks hooks, std::filesystem::path output_dir)
    : engine_(engine), hooks_(std::move(hooks)), output_dir_(std::move(output_dir)) {}

int ScriptRunner::RunFile(const std::filesystem::path& script) {
    std::ifstream in(script);
    if (!in) {
        failure_ = script.string() + ": cannot read the script";
        std::fprintf(stderr, "%s\n", failure_.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    return RunText(text.str(), script.string());
}

// Starts afresh for each script, except that the time limit stays as set. Clearing failure_
// matters beyond the message: since the first failure ends the run, it is empty at the start of
// every line, and the expectation commands rely on that.
int ScriptRunner::RunText(const std::string& text, const std::string& source) {
    source_ = source;
    failure_.clear();
    time_used_ = 0;
    over_time_ = false;
    std::istringstream lines(text);
    std::string line;
    line_number_ = 0;
    while (std::getline(lines, line)) {
        ++line_number_;
        const auto words = SplitScriptLine(line);
        if (words.empty()) continue;
        bool ok = RunLine(words, line);
        // Going over time does not fail inside the command; it only raises a flag, which becomes
        // an error here with the current line's number. A command that failed for its own reason
        // keeps its own message.
        if (ok && over_time_) ok = Fail("the script runs past its time limit of " + std::to_string(time_limit_) + " s");
        if (!ok) {
            std::fprintf(stderr, "%s\n", failure_.c_str());
            return 1;
        }
        // A quit asked for by the game ends the script early, and the lines left over do not count
        // as failures.
        if (engine_.quit_requested()) break;
    }
    return 0;
}

// Returns false in every case, so that callers can report and leave in one statement.
bool ScriptRunner::Fail(const std::string& message) {
    failure_ = source_ + ":" + std::to_string(line_number_) + ": " + message;
    return false;
}

// Relative names go under the output directory, absolute ones are used unchanged. Missing parent
// directories are created first, since opening a file for writing does not create them; an error
// there is put into ec instead of being thrown.
std::filesystem::path ScriptRunner::OutputPath(const std::string& file) const {
    std::filesystem::path path(file);
    if (path.is_relative()) path = output_dir_ / path;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return path;
}

// Charges the time before running, at 60 frames a second, and skips the whole run if that would
// pass the limit. With a limit of 10 s and 9.5 s used, 60 frames make 10.5 and none of them run,
// while 30 frames land exactly on 10 and do. A negative limit means none.
void ScriptRunner::Frames(int count) {
    time_used_ += count / 60.0;
    if (time_limit_ >= 0 && time_used_ > time_limit_) {
        over_time_ = true;
        return;
    }
    engine_.RunFrames(count);
}

// Keeps the same account as Frames, so both kinds of waiting draw on one budget.
void ScriptRunner::Seconds(double seconds) {
    time_used_ += seconds;
    if (time_limit_ >= 0 && time_used_ > time_limit_) {
        over_time_ = true;
        return;
    }
    engine_.RunSeconds(seconds);
}

// Looks the name up anew on each call, so a release fails if the press before it made the object
// disappear. The frame at the end gives the game a chance to react before the next command.
bool ScriptRunner::PointerAt(const std::string& name, bool down) {
    ResolvedName target = ResolveName(name);
    if (!target.object) return Fail((down ? "press " : "release ") + name + ": " + target.error);
    if (!hooks_.screen_point || !hooks_.pointer_down || !hooks_.pointer_up) {
        return Fail("this build has no pointer input for scripts");
    }
    auto point = hooks_.screen_point(target.object);
    if (!point) return Fail(name + " has no place on screen (inactive or hidden?)");
    if (down) {
        hooks_.pointer_down(*point);
    } else {
        hooks_.pointer_up(*point);
    }
    Frames(1);
    return true;
}

// Makes one test without letting time pass. True means the expectation holds. False means either a
// mismatch, with found and expected filled in and failure_ left empty, or an error already
// reported through Fail, such as wrong usage. Callers must look at failure_ to tell them apart.
bool ScriptRunner::Check(const std::vector<std::string>& w, std::string& found, std::string& expected) {
    const std::string& command = w[0];
    if (command == "expect-text") {
        if (w.size() != 3) return Fail("usage: expect-text NAME \"TEXT\"");
        ResolvedName target = ResolveName(w[1]);
        if (!target.object) return Fail(w[1] + ": " + target.error);
        std::optional<std::string> text = hooks_.text_of ? hooks_.text_of(target.object) : std::nullopt;
        if (!text) return Fail(w[1] + " shows no text");
        found = "\"" + *text + "\"";
        expected = "\"" + w[2] + "\"";
        return *text == w[2];
    }
    if (command == "expect-active") {
        if (w.size() != 3 || (w[2] != "true" && w[2] != "false")) {
            return Fail("usage: expect-active NAME true|false");
        }
        ResolvedName target = ResolveName(w[1]);
        const bool want = w[2] == "true";
        if (!target.object) {
            // A name that is gone reads as not active.
            found = "no such object";
            expected = w[2];
            return !want;
        }
        const bool active = target.object->active_in_hierarchy();
        found = active ? "true" : "false";
        expected = w[2];
        return active == want;
    }
    if (command == "expect-field" || command == "expect-store") {
        // Three words mean equality; a fourth is accepted only with an operator in the middle, as
        // in expect-field NAME >= 5.
        if (w.size() != 3 && !(w.size() == 4 && IsOperator(w[2]))) {
            return Fail("usage: " + command + " NAME [OP] VALUE");
        }
        const std::string op = w.size() == 4 ? w[2] : "==";
        std::string value_error;
        const std::optional<json> parsed = ParseValue(w.back(), value_error);
        if (!parsed) return Fail(command + " " + w[1] + ": " + value_error);
        const json& want = *parsed;
        json have;
        if (command == "expect-field") {
            ResolvedName target = ResolveName(w[1]);
            if (!target.value) return Fail(w[1] + ": " + (target.error.empty() ? "not a field" : target.error));
            have = *target.value;
        } else {
            KeyValueStore& store = engine_.store();
            // The wanted value's type picks the getter, so text is compared with text and numbers
            // with the stored integer. A missing key reads as null rather than as 0 or empty text,
            // so it never equals a number, and expecting null tests that the key is absent.
            if (!store.HasKey(w[1])) {
                have = nullptr;
            } else if (want.is_string()) {
                have = store.GetString(w[1], "");
            } else {
                have = store.GetInt(w[1], 0);
            }
        }
        found = Show(have);
        expected = (op == "==" ? "" : op + " ") + Show(want);
        return Compare(have, op, want);
    }
    return Fail("unknown expectation '" + command + "'");
}

bool ScriptRunner::RunLine(const std::vector<std::string>& w, const std::string& line) {
    const std::string& command = w[0];
    // Seconds in [0, kMaxScriptSeconds].
    auto number = [&](std::size_t i, double& out) {
        return i < w.size() && ParseAmount(w[i], kMaxScriptSeconds, out);
    };
    const std::string seconds_range = " (SECONDS from 0 to " + std::to_string(int(kMaxScriptSeconds)) + ")";
    if (command == "frames") {
        double n = 0;
        // The amount is read as a double, so the floor test is what refuses 1.5; the range check
        // keeps the later cast to int within bounds.
        if (w.size() != 2 || !ParseAmount(w[1], kMaxScriptFrames, n) || n != std::floor(n)) {
            return Fail("usage: frames N (a whole number from 0 to " +
                        std::to_string(int(kMaxScriptFrames)) + ")");
        }
        Frames(static_cast<int>(n));
        return true;
    }
    if (command == "wait") {
        double seconds = 0;
        if (w.size() != 2 || !number(1, seconds)) return Fail("usage: wait SECONDS" + seconds_range);
        Seconds(seconds);
        return true;
    }
    if (command == "load-scene") {
        if (w.size() != 2) return Fail("usage: load-scene NAME");
        if (!engine_.scenes().LoadSceneFileNow("scenes/" + w[1] + ".json")) {
            return Fail("no scene '" + w[1] + "'");
        }
        // A scene can load and still leave errors behind; the first of them fails the line.
        if (!engine_.scenes().last_errors().empty()) {
            return Fail("scene '" + w[1] + "': " + engine_.scenes().last_errors().messages().front());
        }
        Frames(1);
        return true;
    }
    if (command == "echo") {
        // Prints from the raw line, not the words, so quotes, repeated spaces and a # in the text
        // come out as written.
        std::printf("%s\n", line.substr(line.find("echo") + 4).c_str());
        return true;
    }
    if (command == "tap") {
        if (w.size() != 2) return Fail("usage: tap NAME");
        // Press and release each run a frame, so a tap takes two. If the press fails, no release
        // is sent.
        return PointerAt(w[1], true) && PointerAt(w[1], false);
    }
    if (command == "press" || command == "release") {
        if (w.size() != 2) return Fail("usage: " + command + " NAME");
        return PointerAt(w[1], command == "press");
    }
    if (command == "hold") {
        double seconds = 0;
        if (w.size() != 3 || !number(2, seconds)) return Fail("usage: hold NAME SECONDS" + seconds_range);
        // The hold time comes on top of the frame that the press runs and the one that the release
        // runs.
        if (!PointerAt(w[1], true)) return false;
        Seconds(seconds);
        return PointerAt(w[1], false);
    }
    if (command == "key") {
        double seconds = 0;
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && !number(2, seconds))) {
            return Fail("usage: key KEY [SECONDS]" + seconds_range);
        }
        if (!hooks_.key) return Fail("this build has no keyboard input for scripts");
        hooks_.key(w[1], true);
        // With no time given the key still stays down for one frame; going up at once would leave
        // no frame in which it is held. The frame after the release lets the game see that too.
        if (seconds > 0) {
            Seconds(seconds);
        } else {
            Frames(1);
        }
        hooks_.key(w[1], false);
        Frames(1);
        return true;
    }
    if (command == "call") {
        if (w.size() != 2) return Fail("usage: call NAME.Action");
        // The last dot splits off the action, so the name before it may contain dots itself:
        // "/Menu/Play.v2.Press" gives the object "/Menu/Play.v2" and the action Press.
        const auto dot = w[1].rfind('.');
        if (dot == std::string::npos) return Fail("usage: call NAME.Action");
        const std::string type = w[1].substr(0, dot);
        const std::string action = w[1].substr(dot + 1);
        ResolvedName target = ResolveName(type);
        Component* component = target.component;
        if (!component && target.object) {
            // NAME is an object: the first component that offers the action.
            for (const auto& c : target.object->components()) {
                const auto names = ActionNames(c.get());
                if (std::find(names.begin(), names.end(), action) != names.end()) {
                    component = c.get();
                    break;
                }
            }
        }
        if (!component) return Fail("call " + w[1] + ": " + (target.error.empty() ? "no component offers it" : target.error));
        bool ok = false;
        World::Guard(component, action.c_str(), [&] { ok = InvokeAction(component, action); });
        if (!ok) return Fail("call " + w[1] + ": " + component->TypeName() + " has no action '" + action + "'");
        Frames(1);
        return true;
    }
    if (command == "set-store") {
        if (w.size() != 3) return Fail("usage: set-store KEY VALUE");
        std::string value_error;
        const std::optional<json> value = ParseValue(w[2], value_error);
        if (!value) return Fail("set-store " + w[1] + ": " + value_error);
        // Only whole numbers are stored as integers, and they must fit an int: 3000000000 is
        // refused here instead of being cut down by the cast below.
        if (value->is_number_integer()) {
            long long v = 0;
            if (!JsonToInt(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) {
                return Fail("set-store " + w[1] + ": " + w[2] + " is past the range of a stored whole number (" +
                            std::to_string(std::numeric_limits<int>::min()) + " to " +
                            std::to_string(std::numeric_limits<int>::max()) + ")");
            }
            engine_.store().SetInt(w[1], static_cast<int>(v));
        } else {
            // The word itself is stored, not the parsed value, so 1.5 and true are kept as the
            // texts "1.5" and "true".
            engine_.store().SetString(w[1], w[2]);
        }
        return true;
    }
    if (command == "screenshot") {
        if (w.size() != 2) return Fail("usage: screenshot FILE");
        if (!hooks_.screenshot) return Fail("this build cannot take screenshots");
        const auto path = OutputPath(w[1]);
        if (!hooks_.screenshot(path)) return Fail("could not write " + path.string());
        std::printf("screenshot: %s\n", path.string().c_str());
        return true;
    }
    if (command == "dump") {
        if (w.size() != 2) return Fail("usage: dump FILE");
        const auto path = OutputPath(w[1]);
        std::ofstream(path) << Dump().dump(2) << "\n";
        return true;
    }
    if (command == "wait-until") {
        double seconds = 0;
        if (w.size() < 4 || !number(1, seconds)) return Fail("usage: wait-until SECONDS expect-…" + seconds_range);
        const std::vector<std::string> check(w.begin() + 2, w.end());
        // Rounds to whole frames, so 0.5 s is 30 frames. The loop checks before each frame and
        // once more at the end, 31 times in all, and a wait of 0 s still checks once.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        std::string found, expected;
        for (int i = 0; i <= frames; ++i) {
            found.clear();
            if (Check(check, found, expected)) return true;
            // An error, unlike a mismatch, ends the wait at once. Waiting for the text of an
            // object that does not exist yet therefore fails on the first check, while
            // expect-active NAME true keeps waiting for it to appear.
            if (!failure_.empty()) return false;
            Frames(1);
            if (over_time_) return true;  // RunText reports it
        }
        return Fail(check[0] + " " + check[1] + ": still " + found + " after " + w[1] + " s, expected " + expected);
    }
    if (command.rfind("expect-", 0) == 0) {
        std::string found, expected;
        if (Check(w, found, expected)) return true;
        // Check has already reported usage errors, and its message must not be overwritten. Lines
        // too short to have a NAME end here as well, so w[1] exists in the message below.
        if (!failure_.empty()) return false;
        return Fail(command + " " + w[1] + ": expected " + expected + ", found " + found);
    }
    return Fail("unknown command '" + command + "'");
}

// Gathers the state for the dump command. Store entries keep their type, integer or text. Without
// their hooks, properties and run are null and active_screens is an empty list, so the same keys
// are present in each dump.
json ScriptRunner::Dump() const {
    json out;
    json store = json::object();
    for (const auto& entry : engine_.store().Entries()) {
        if (entry.int_value) store[entry.key] = *entry.int_value;
        if (entry.string_value) store[entry.key] = *entry.string_value;
    }
    out["store"] = std::move(store);
    out["properties"] = hooks_.properties ? hooks_.properties() : json(nullptr);
    out["run"] = hooks_.run ? hooks_.run() : json(nullptr);
    out["active_screens"] = hooks_.active_screens ? json(hooks_.active_screens()) : json::array();
    out["time_scale"] = Time::time_scale();
    out["frame"] = Time::frame_count();
    out["real_time"] = Time::unscaled_time();
    return out;
}

}  // namespace engine
