#pragma once

#include <array>
#include <string_view>

namespace game {

/// Number of segments of the stick figure; colour and angle lists hold one entry per segment.
inline constexpr int kBodyPartCount = 14;

/// The figure's segments in the order in which skin colours and posture angles address them.
/// The names are the figure's segment fields.
inline constexpr std::array<std::string_view, kBodyPartCount> kBodyPartNames = {
    "head",       "body1", "body2", "body3", "larm",  "lforce_arm", "rarm",
    "rforce_arm", "lleg1", "lleg2", "lfoot", "rleg1", "rleg2",      "rfoot",
};

}  // namespace game
