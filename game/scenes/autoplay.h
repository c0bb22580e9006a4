#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Engine;
}

namespace game {

/// What the autoplay bot plays.
struct AutoplayOptions {
    /// One level only; none: every level of the level list in turn.
    std::optional<int> level;
    /// Vehicle values to ride; 0 is on foot (every launch point), any other value one run on
    /// that vehicle.
    std::vector<int> vehicles = {0, 3, 10, 13};
    /// Game seconds a run may take from the launch to its results screen.
    float run_limit = 30;
    /// The random numbers start again from this seed when the bot starts, so its lines do not
    /// depend on what the start-up drew (level pictures are drawn only when missing).
    std::uint32_t seed = 12345;
};

/// One run of the bot.
struct AutoplayRun {
    int level = 0;
    int point = 0;    ///< launch point (pose index) on foot; 0 on a vehicle
    int vehicle = 0;  ///< 0 on foot
    float score = 0;
    int bones = 0;
    float flight = 0;  ///< seconds in the air (the run's air-time figure)
    int flips = 0;
    float seconds = 0;  ///< game time from the launch to the results screen
    bool finished = false;  ///< the results screen opened within the limit
    std::string hazards;    ///< "bow:3,bomb:1", or "-"
    engine::Vec3 rest{0};   ///< where the figure lay when the results opened (world units)
};

/// Plays the game through its screens as a player would: from the home screen into each level's
/// list entry (every level is owned for the bot), a full-gauge launch from every launch point on
/// foot and one on each vehicle, waiting for the results screen, replay for the next run and the
/// menu button back home after a level. Prints one line per run and a summary per level to
/// `out`. The same seed gives the same lines. Returns 0 when every run reached its results
/// screen in time, 1 otherwise.
int RunAutoplay(engine::Engine& engine, const AutoplayOptions& options, std::ostream& out,
                std::vector<AutoplayRun>* runs = nullptr);

/// The line printed for one run.
std::string FormatAutoplayRun(const AutoplayRun& run);
/// The summary printed after a level's runs (all of the same level).
std::string FormatAutoplaySummary(const std::vector<AutoplayRun>& level_runs, float run_limit);

}  // namespace game
