#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// What happened in the current run, beyond the figure's own figures: how many bones broke and
/// which hazards went into action (a bow shot, a bomb went off, a saw cut). Hazards and bones
/// report here; the autoplay and tests read it. Cleared when a run is set up.
class RunTally {
public:
    /// The segment `bone` broke (its X-ray flash began); a segment counts once per run.
    static void BoneBroken(const void* bone);
    /// The hazard of kind `kind` acted once ("bow", "bomb", "saw", ...).
    static void HazardFired(std::string_view kind);
    /// Forgets the last run; the kinds seen before stay listed with zero counts, so a steady
    /// run allocates nothing.
    static void Reset();

    /// Segments broken in this run.
    static int bones_broken() { return static_cast<int>(bones_.size()); }
    /// Each kind that acted in this run, with how often; kinds at zero are left out.
    static std::map<std::string, int> Fired();

private:
    static inline std::vector<const void*> bones_;
    static inline std::map<std::string, int, std::less<>> fired_;
};

}  // namespace game
