// The script runner: any text as a test script against the running game, limited to two
// seconds of game time. Lines that write files (screenshot, dump) are left out: a fuzzer must
// not write where it likes.
#include <sstream>

#include "engine/automation/script_runner.h"
#include "fuzz/fuzz_engine.h"
#include "game/scenes/game_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzzing::GameEngine();
    std::istringstream in{std::string(fuzzing::Text(data, size))};
    std::string script, line;
    while (std::getline(in, line)) {
        const auto words = engine::SplitScriptLine(line);
        if (!words.empty() && (words[0] == "screenshot" || words[0] == "dump")) continue;
        script += line;
        script += '\n';
    }
    engine::ScriptHooks hooks = game::MakeScriptHooks(game);
    hooks.screenshot = nullptr;
    engine::ScriptRunner runner(game, std::move(hooks), "/nonexistent");
    runner.set_time_limit(2);
    runner.RunText(script, "fuzz");
    return 0;
}
