/*
 * Plays the game unattended by sending taps, holds and waits through a script runner and reading
 * the outcome from the live objects. RunAutoplay silences the log, seeds the random numbers and
 * starts the bot, which waits for the home screen, unlocks the levels and then works through
 * levels, vehicles and launch points. A run goes from a tap on the level's card or on replay,
 * through a wait for a ready figure, to a full-gauge launch and a wait for the results screen.
 * What it leaves is an AutoplayRun, and the two formatters turn those records into text without
 * touching the engine.
 */
#include "game/scenes/autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

#include <fmt/format.h>

#include "engine/automation/object_names.h"
#include "engine/automation/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/data/saved_state.h"
#include "game/framework/run_tally.h"
#include "game/hazards/button_collider.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/scenes/game_engine.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/complete_popup.h"
#include "game/screens/home_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/ui_controller.h"
#include "game/services/house_ad_popup.h"

namespace game {
namespace {

// The position is the vehicle value, so a name inserted in the middle would relabel those after
// it. The default vehicles 0, 3, 10 and 13 print as on_foot, chair, motobike and truck.
constexpr const char* kVehicleNames[] = {
    "on_foot", "bed",      "shop_cart",    "chair",     "scooter", "skate",     "table",
    "bike",    "bike_vip", "rocket",       "motobike",  "motobike_vip", "rocketcar", "truck",
    "truck_vip", "rockettruck", "deadtruck"};

const char* VehicleName(int v) {
    constexpr int count = static_cast<int>(std::size(kVehicleNames));
    return v >= 0 && v < count ? kVehicleNames[v] : "unknown";
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 10, 20, 40, 80 gives 30. An empty list gives 0, which the summary prints when no run was on
// foot.
float Median(std::vector<float> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// Drives the game through script commands, as a player's taps and holds.
class Bot {
public:
    Bot(engine::Engine& engine, const AutoplayOptions& options, std::ostream& out)
        : engine_(engine), options_(options), out_(out),
          hooks_(MakeScriptHooks(engine)),
          runner_(engine, hooks_, std::filesystem::temp_directory_path()) {}

    // An ad may already cover the button to be tapped, or the commands may open one, hence the
    // check on both sides. The result tells only whether the commands succeeded, not whether an ad
    // was closed.
    bool Do(const std::string& commands) {
        CloseAd();
        const bool ok = runner_.RunText(commands, "autoplay") == 0;
        CloseAd();
        return ok;
    }

    /// Closes a full-screen ad the way a player does: its close button, once it is offered.
    void CloseAd() {
        // Gives up silently after 3600 passes, so an ad that stays up cannot hang the bot. A pass
        // takes one frame while the close button is not offered and three when it is tapped.
        // Frames are run through runner_ directly because Do calls this method and would recurse.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            HouseAdPopup* ad = engine::FindObjectOfType<HouseAdPopup>();
            if (!ad || !ad->showing()) return;
            const auto at = ad->btn_close_ad && ad->btn_close_ad->active_in_hierarchy()
                                 ? hooks_.screen_point(ad->btn_close_ad.get())
                                 : std::nullopt;
            if (at) {
                hooks_.pointer_down(*at);
                runner_.RunText("frames 1", "autoplay");
                hooks_.pointer_up(*at);
                runner_.RunText("frames 2", "autoplay");
            } else {
                runner_.RunText("frames 1", "autoplay");
            }
        }
    }

    /// Runs frames until `done` holds or `seconds` of game time have passed (real time also
    /// bounded, so a paused game cannot hang the bot).
    bool WaitFor(float seconds, const std::function<bool()>& done) {
        // The condition is tested before any frame runs, so one that already holds costs no time.
        // With 10 seconds the wait ends after 10 s of game time, or after 40 s of unscaled time
        // when the game is paused or slowed to less than a quarter of its speed.
        const float start = engine::Time::time();
        const float real_start = engine::Time::unscaled_time();
        while (!done()) {
            if (engine::Time::time() - start > seconds) return false;
            if (engine::Time::unscaled_time() - real_start > seconds * 4) return false;
            Do("frames 1");
        }
        return true;
    }

    int Play() {
        SavedState state;
        if (!WaitFor(10, [] { return UI() && UI()->HomePopup && UI()->HomePopup->game_object()->active_in_hierarchy(); })) {
            out_ << "autoplay: the home screen did not open\n";
            return 1;
        }
        LevelPopup* list = UI()->LevelPopup.get();
        const int level_count = list ? static_cast<int>(list->level_templates.size()) : 0;
        // The bot owns every level and has taken today's reward, so no screen stands between
        // the home screen and a level.
        for (int i = 0; i < level_count; ++i) state.set_level_owened(i, true);
        // Moves the claimed day 30 past the stored one and keeps it at 1 or more: 0 becomes 30,
        // and -40 becomes 1.
        state.set_day_claimed(std::max(1, state.day_claimed() + 30));
        int failures = 0;
        for (int level = 0; level < level_count; ++level) {
            if (options_.level && *options_.level != level) continue;
            std::vector<AutoplayRun> level_runs;
            PlayLevel(level, level_runs);
            for (const auto& run : level_runs) failures += run.finished ? 0 : 1;
            out_ << FormatAutoplaySummary(level_runs, options_.run_limit) << "\n";
            out_.flush();
            all_.insert(all_.end(), level_runs.begin(), level_runs.end());
        }
        // A level outside the list matched no pass of the loop, so failures is still 0 here;
        // without this test a mistyped number would count as success.
        if (options_.level && (*options_.level < 0 || *options_.level >= level_count)) {
            out_ << "autoplay: no level " << *options_.level << "\n";
            return 1;
        }
        return failures == 0 ? 0 : 1;
    }

    // The runs of all levels in the order played; RunAutoplay copies them out once Play has
    // returned.
    std::vector<AutoplayRun> all_;

private:
    static UIController* UI() { return UIController::instace.get(); }

    void PlayLevel(int level, std::vector<AutoplayRun>& runs) {
        // Tells how the next run starts: false means from the home screen through the level list,
        // true means by replay from the results screen.
        bool in_level = false;
        for (int vehicle : options_.vehicles) {
            // MaxPoint gives the highest index, not a count, so 7 means eight launch points, 0 to
            // 7. A vehicle has a single run at point 0.
            const int points = vehicle == 0 ? MaxPoint() + 1 : 1;
            for (int point = 0; point < points; ++point) {
                // The choice goes through the saved state and has to be written before the tap
                // that enters or replays the level.
                SavedState().set_vehicle_use(vehicle);
                AutoplayRun run;
                run.level = level;
                run.point = point;
                run.vehicle = vehicle;
                if (!in_level) {
                    Do("wait 1.2\ntap btn_play\nwait 0.5");
                    ShowCard(level);
                    if (!Do(fmt::format("tap LevelPopup.btn_levels[{}]", level))) return;
                    in_level = true;
                } else if (!Do("tap CompletePopup.btn_replay")) {
                    return;
                }
                // Replay empties the last run one object per frame before it builds the next.
                const bool on_foot = vehicle == 0;
                // Ready means that the in-game screen is open, its run has not started and a
                // figure exists. On foot the next button must be active too, since PlayRun taps it
                // to reach the launch point. A timeout is not treated as an error here; the run is
                // still tried and its record shows how it went.
                WaitFor(10, [on_foot] {
                    IngamePopup* ingame = UI() ? UI()->IngamePopup.get() : nullptr;
                    if (!ingame || !ingame->game_object()->active_in_hierarchy() || ingame->started) return false;
                    if (!Stickman::instance) return false;
                    return !on_foot || (ingame->btn_next && ingame->btn_next->active_in_hierarchy());
                });
                Do("wait 1.2");
                PlayRun(run);
                runs.push_back(run);
                out_ << FormatAutoplayRun(run) << "\n";
                out_.flush();
                if (!run.finished) {
                    // Start over from the home screen: the results screen never came.
                    Do("load-scene home");
                    // Replay sits on the results screen, which this run did not reach in time, so
                    // the next run has to enter through the list again.
                    in_level = false;
                    WaitFor(10, [] { return UI() && UI()->HomePopup && UI()->HomePopup->game_object()->active_in_hierarchy(); });
                }
            }
        }
        // After a last run that timed out the home scene is already loaded, and there is no
        // results screen whose menu button could be tapped.
        if (in_level) {
            Do("tap btn_menu");
            WaitFor(10, [] { return UI() && UI()->HomePopup && UI()->HomePopup->game_object()->active_in_hierarchy(); });
        }
    }

    /// Turns the mouse wheel over the level list until the card of `level` is as near the
    /// middle of the list's window as the list lets it come.
    void ShowCard(int level) {
        LevelPopup* list = UI() ? UI()->LevelPopup.get() : nullptr;
        if (!list || level >= static_cast<int>(list->btn_levels.size()) || !list->btn_levels[level]) return;
        engine::GameObject* card = list->btn_levels[level]->game_object();
        engine::Transform* content = card->transform()->parent();
        engine::Transform* viewport = content ? content->parent() : nullptr;
        if (!viewport) return;
        // Only the vertical gap between card and window counts. It is 0 when either has no screen
        // point.
        const auto distance = [&]() -> float {
            const auto c = hooks_.screen_point(card);
            const auto v = hooks_.screen_point(viewport->game_object());
            return c && v ? std::abs(c->y - v->y) : 0.0f;
        };
        const auto turn = [&](float notches) {
            if (const auto v = hooks_.screen_point(viewport->game_object())) {
                engine::Input::InjectScroll(*v, notches);
                Do("frames 2");
            }
        };
        // Walks downhill one notch at a time. With gaps of 300, 200, 100, 20 and then 60, the last
        // notch is turned back and the search stops at 20. If the very first notch does not help,
        // it is turned back and the other direction is tried. A gain of half a unit or less counts
        // as none, so tiny shifts do not keep the search going.
        float direction = -1;
        for (int step = 0; step < 200; ++step) {
            const float before = distance();
            turn(direction);
            if (distance() < before - 0.5f) continue;
            turn(-direction);
            if (step > 0) break;
            direction = -direction;
        }
    }

    // Reads the field by name from the component's inspected JSON. The fallback of 7 serves both
    // when the in-game screen does not exist and when the field is absent.
    int MaxPoint() const {
        IngamePopup* ingame = UI() ? UI()->IngamePopup.get() : nullptr;
        if (!ingame) return 7;
        const nlohmann::json fields = engine::InspectComponent(ingame);
        return fields.value("max_pos_index", 7);
    }

    void PlayRun(AutoplayRun& run) {
        IngamePopup* ingame = UI() ? UI()->IngamePopup.get() : nullptr;
        if (!ingame) return;
        // Steps through the poses until the wanted one shows. At most MaxPoint() + 1 taps are
        // made, 8 with the fallback value, so a pose that never comes up cannot loop forever.
        // Vehicles skip this.
        for (int i = 0; run.vehicle == 0 && ingame->pose() != run.point && i <= MaxPoint(); ++i) {
            Do("tap IngamePopup.btn_next\nframes 2");
        }
        // A player tries the level's push buttons before the launch (a door opens or closes).
        for (ButtonCollider* button : engine::FindObjectsOfType<ButtonCollider>()) {
            if (const auto at = hooks_.screen_point(button->game_object())) {
                hooks_.pointer_down(*at);
                Do("frames 1");
                hooks_.pointer_up(*at);
                Do("frames 2");
            }
        }
        // The gauge swings 0 -> 1 -> 0 in two seconds: released after one it is full.
        Do("hold /Canvas/ingame_popup/main/menu/btn_start 1");
        // Taken after the hold has ended, so the second spent filling the gauge is not part of the
        // run's time.
        const float launched = engine::Time::time();
        // Waits 5 seconds beyond the limit so that a slightly late run still gets its real time
        // recorded. With a limit of 30, results after 32 s are stored as 32 but marked unfinished
        // below.
        run.finished = WaitFor(options_.run_limit + 5, [] {
            CompletePopup* results = UI() ? UI()->CompletePopup.get() : nullptr;
            return results && results->game_object()->active_in_hierarchy();
        });
        run.seconds = engine::Time::time() - launched;
        run.finished = run.finished && run.seconds <= options_.run_limit;
        // The figures are read while this run's objects still stand, before a replay clears them.
        // Without a figure the record keeps its zeros.
        if (Stickman* figure = Stickman::instance.get()) {
            run.score = figure->get_score;
            run.flight = figure->air_time_score;
            run.flips = figure->flip_counter;
            run.rest = figure->transform()->position();
        }
        run.bones = RunTally::bones_broken();
        std::string hazards;
        for (const auto& [kind, count] : RunTally::Fired()) {
            hazards += fmt::format("{}{}:{}", hazards.empty() ? "" : ",", kind, count);
        }
        // The dash stands for no hazards and is matched literally by FormatAutoplaySummary, so
        // both places must change together.
        run.hazards = hazards.empty() ? "-" : hazards;
        // The results screen counts its coins before its buttons take a tap.
        if (run.finished) Do("wait 2");
    }

    engine::Engine& engine_;
    const AutoplayOptions& options_;
    std::ostream& out_;
    engine::ScriptHooks hooks_;
    engine::ScriptRunner runner_;
};

}  // namespace

std::string FormatAutoplayRun(const AutoplayRun& run) {
    return fmt::format(
        "level {:02d} point {} vehicle {:<12} score {:>8.0f} bones {:>2} flight {:5.2f} s flips {} "
        "time {:5.1f} s at {:.0f},{:.0f} {} hazards {}",
        run.level, run.point, VehicleName(run.vehicle), run.score, run.bones, run.flight, run.flips,
        run.seconds, run.rest.x, run.rest.y, run.finished ? "results" : "NO-RESULTS", run.hazards);
}

// The level number comes from the first run, so a list that mixes levels would be labelled
// wrongly. Scores of unfinished runs enter the medians as well.
std::string FormatAutoplaySummary(const std::vector<AutoplayRun>& level_runs, float run_limit) {
    if (level_runs.empty()) return "summary: no runs";
    std::vector<float> on_foot, all;
    float longest = 0;
    int finished = 0;
    std::set<std::string> kinds;
    for (const auto& run : level_runs) {
        all.push_back(run.score);
        if (run.vehicle == 0) on_foot.push_back(run.score);
        longest = std::max(longest, run.seconds);
        finished += run.finished ? 1 : 0;
        // Without this skip the dash would be listed as a hazard kind of its own.
        if (run.hazards == "-") continue;
        std::size_t start = 0;
        while (start < run.hazards.size()) {
            const std::size_t comma = run.hazards.find(',', start);
            // For "bow:3,bomb:1" the first comma is at 5, giving "bow:3" and the kind "bow"; the
            // next start is 6 and gives "bomb". On the last item comma is npos, and the huge
            // length is cut off at the end of the string by substr. The set drops repeats and
            // sorts, so the output reads "bomb,bow".
            const std::string item = run.hazards.substr(start, comma - start);
            kinds.insert(item.substr(0, item.find(':')));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    std::string fired;
    for (const auto& k : kinds) fired += (fired.empty() ? "" : ",") + k;
    return fmt::format(
        "summary level {:02d}: runs {} results {}/{} within {:.0f} s, longest {:.1f} s, median score "
        "on foot {:.0f}, median all {:.0f}, hazards fired {}",
        level_runs.front().level, level_runs.size(), finished, level_runs.size(), run_limit, longest,
        Median(on_foot), Median(all), fired.empty() ? "-" : fired);
}

int RunAutoplay(engine::Engine& engine, const AutoplayOptions& options, std::ostream& out,
                std::vector<AutoplayRun>* runs) {
    // The bot's lines are the output; the game's own diagnostic lines would bury them.
    const bool was_enabled = engine::Log::enabled();
    engine::Log::SetEnabled(false);
    engine::Random::Seed(options.seed);
    Bot bot(engine, options, out);
    const int code = bot.Play();
    engine::Log::SetEnabled(was_enabled);
    if (runs) *runs = bot.all_;
    return code;
}

}  // namespace game
