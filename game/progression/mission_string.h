#pragma once

#include <string>

#include "game/data/mission_name.h"

namespace game {

/// The texts of goal kinds: "Break {0} bones {1}" with the target for {0} and "at once" or
/// nothing for {1}.
class MissionString {
public:
    /// The format text of each `mission_name`, by value.
    static const char* const formats[8];
    /// The goal text: formats[name] with {0} = count and {1} = "at once" when at_once, else
    /// empty (the blank before it stays).
    static std::string GetContent(mission_name name, int count, bool at_once);
};

}  // namespace game
