/*
 * Builds the goal line the player reads by filling the placeholders of a format table indexed by
 * the enum value.
 */
#include "game/progression/mission_string.h"

#include <stdexcept>

namespace game {

// The order must follow the enum's values, since GetContent indexes by them.
const char* const MissionString::formats[8] = {
    "Break {0} bones {1}",
    "Break {0} Arm bones {1}",
    "Break {0} Spine bones {1}",
    "Hold In Air {0} seconds {1}",
    "Break Vehicles {0} times {1}",
    "Get {0} points {1}",
    "Get {0} points without vehicles {1}",
    "Flip {0} times {1}",
};

std::string MissionString::GetContent(mission_name name, int count, bool at_once) {
    const int index = static_cast<int>(name);
    if (index < 0 || index >= 8)
        throw std::out_of_range("no goal text for mission_name " + std::to_string(index));
    std::string text = formats[index];
    // The search resumes behind the inserted value, so a value that contained its own key could
    // not loop forever.
    auto replace = [&text](const std::string& key, const std::string& value) {
        for (auto at = text.find(key); at != std::string::npos;
             at = text.find(key, at + value.size())) {
            text.replace(at, key.size(), value);
        }
    };
    replace("{0}", std::to_string(count));
    replace("{1}", at_once ? "at once" : "");
    return text;
}

}  // namespace game
