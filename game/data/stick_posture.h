#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// The pose the figure's segments take at set-up. 1 to 13 and 18 are riding postures (each
/// vehicle template names its rider's); 14 to 17 are the four standing launch poses.
enum class stick_posture {
    none = 0,
    ride_bike = 1,
    drive_car1 = 2,
    ride_motobike1 = 3,
    ride_motobike2 = 4,
    ride_skate_board = 5,
    ride_rocket = 6,
    ride_bike2 = 7,
    ride_truck = 8,
    ride_shopping_cart = 9,
    ride_bed = 10,
    ride_chair = 11,
    ride_table = 12,
    ride_truck2 = 13,
    pose1 = 14,
    pose2 = 15,
    pose3 = 16,
    pose4 = 17,
    ride_scooter = 18,
};

/// Number of `stick_posture` values.
inline constexpr int kStickPostureCount = 19;

}  // namespace game

ENGINE_ENUM_NAMES(game::stick_posture, {"none", 0}, {"ride_bike", 1}, {"drive_car1", 2},
                  {"ride_motobike1", 3}, {"ride_motobike2", 4}, {"ride_skate_board", 5},
                  {"ride_rocket", 6}, {"ride_bike2", 7}, {"ride_truck", 8},
                  {"ride_shopping_cart", 9}, {"ride_bed", 10}, {"ride_chair", 11},
                  {"ride_table", 12}, {"ride_truck2", 13}, {"pose1", 14}, {"pose2", 15},
                  {"pose3", 16}, {"pose4", 17}, {"ride_scooter", 18})
