/*
 * Counts hazard actions by kind and collects distinct broken bones, in static storage that the
 * whole process shares until a reset.
 */
#include "game/framework/run_tally.h"

#include <algorithm>

namespace game {

void RunTally::HazardFired(std::string_view kind) {
    auto it = fired_.find(kind);
    // The string key is built only for a kind not listed yet.
    if (it == fired_.end()) it = fired_.emplace(std::string(kind), 0).first;
    ++it->second;
}

void RunTally::BoneBroken(const void* bone) {
    if (std::find(bones_.begin(), bones_.end(), bone) == bones_.end()) bones_.push_back(bone);
}

void RunTally::Reset() {
    bones_.clear();
    for (auto& [kind, count] : fired_) count = 0;
}

std::map<std::string, int> RunTally::Fired() {
    std::map<std::string, int> out;
    for (const auto& [kind, count] : fired_) {
        if (count > 0) out.emplace(kind, count);
    }
    return out;
}

}  // namespace game
