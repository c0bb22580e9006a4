#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// The goal kinds of missions and achievements; each names one figure that a run produces.
enum class mission_name {
    break_bone = 0,            ///< damage of all bone-breaking hits (`break_bone_score`)
    break_arm = 1,             ///< the part of it taken by arm segments (`break_arm_score`)
    break_spine = 2,           ///< the part of it taken by trunk segments (`break_spine_score`)
    air_time = 3,              ///< seconds of flight (`air_time_score`)
    break_vehicle = 4,         ///< number of vehicle break-ups (`break_vehicle`)
    get_score = 5,             ///< the run's score (`get_score`)
    get_score_wo_vehicle = 6,  ///< score from hits while riding no vehicle
    flip = 7,                  ///< number of full flips (`flip_counter`)
};

/// Number of `mission_name` values; icon lists hold one sprite per value.
inline constexpr int kMissionNameCount = 8;

}  // namespace game

ENGINE_ENUM_NAMES(game::mission_name, {"break_bone", 0}, {"break_arm", 1}, {"break_spine", 2},
                  {"air_time", 3}, {"break_vehicle", 4}, {"get_score", 5},
                  {"get_score_wo_vehicle", 6}, {"flip", 7})
