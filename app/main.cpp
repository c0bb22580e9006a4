// The Rideduzu executable: parses the command line and hands over to the game's start-up.
#include <CLI/CLI.hpp>

#include "engine/platform/device_override.h"
#include "game/scenes/game_app.h"

// Each option is bound to a field of one AppOptions object, either directly or through a small
// parsing callback, and nothing is written until the parse runs. The options that imply others are
// then resolved, and the finished object goes to game::RunApp, whose result is the exit status.
// CLI11 keeps references to the bound variables, so they must outlive the parse.
int main(int argc, char** argv) {
    game::AppOptions options;
    CLI::App cli{"Rideduzu: launch a stick figure into hazard-filled levels."};
    cli.add_flag("--headless", options.headless,
                 "Run without a window: a manual clock at 60 frames per second, no audio device");
    cli.add_flag("--draw-every-frame", options.draw_every_frame,
                 "Headless: draw every frame as a window would (for profiling the drawing)");
    cli.add_option("--frames", options.frames, "Stop after this many frames");
    cli.add_option("--data-dir", options.data_dir, "Folder of the saved game (default: XDG data folder)");
    cli.add_flag("--fresh-data", options.fresh_data, "Start with an empty saved game in --data-dir");
    cli.add_option("--seed", options.seed, "Seed of the random numbers");
    cli.add_flag("--validate-assets", options.validate_assets,
                 "Load every asset, print every error, exit non-zero if there is any");
    cli.add_option("--script", options.script, "Run a test script against the game (see README)");
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame on exit");
    cli.add_option("--scene", options.scene, "Open a scene file by name (assets/scenes/NAME.json)");
    cli.add_option("--level", options.level,
                   "Go straight into level N, or into a level file by name (assets/levels/NAME.json)");
    cli.add_option("--assets", options.assets, "Assets folder (default: ./assets)");
    // The check rejects other words during the parse, so the game starts only with one of these
    // two or with the field's default.
    cli.add_option("--ads", options.ads, "local: the game's house ads (default); none: no ad ever loads")
        ->check(CLI::IsMember({"local", "none"}));
    cli.add_option("--lang", options.lang, "Device locale instead of the system's (fr, pl, zh_CN, pt_BR ...)");
    cli.add_option_function<std::string>(
           "--tz-offset",
           [&options](const std::string& text) {
               // Text that cannot be read leaves the field empty; the throw turns that into an
               // ordinary command-line error instead of a start with the wrong offset.
               options.tz_offset_minutes = engine::DeviceOverride::ParseUtcOffset(text);
               if (!options.tz_offset_minutes) {
                   throw CLI::ValidationError("--tz-offset", "expected an offset from UTC such as +1, -5 or +5:30");
               }
           },
           "UTC offset of the device instead of the system's (+1, -5, +5:30)");
    cli.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               options.size = game::ParseSize(text);
               if (!options.size) {
                   throw CLI::ValidationError("--size", "expected WxH, e.g. 1280x720, 16 to 16384 each");
               }
           },
           "Window or off-screen size in pixels, WxH (e.g. 2340x1080)");
    cli.add_flag("--autoplay", options.autoplay,
                 "Play every level through the screens at full gauge, on foot and on three vehicles; "
                 "print one line per run and a summary per level");
    cli.add_option("--autoplay-level", options.autoplay_level, "With --autoplay: only level N");
    // The pair is collected here because its two values go to separate fields. It holds no entries
    // without --preview and exactly two with it.
    std::vector<std::string> preview;
    cli.add_option("--preview", preview,
                   "Render a whole level (N, level_NN or a template path) to a PNG and exit: "
                   "--preview 3 level3.png")
        ->expected(2);
    // On a bad command line or --help this macro prints the message and returns from main, so the
    // lines below see only a successful parse.
    CLI11_PARSE(cli, argc, argv);
    // This must come before the next test: --autoplay-level alone switches on autoplay, which in
    // turn switches on headless.
    if (options.autoplay_level) options.autoplay = true;
    if (options.autoplay) options.headless = true;
    if (preview.size() == 2) {
        // For "--preview 3 level3.png" the level is "3" and the output is "level3.png".
        options.preview_level = preview[0];
        options.preview_out = preview[1];
        options.headless = true;
    }
    return game::RunApp(options);
}
