#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// The vehicles a run can start on; `none` means the figure starts on foot. The values are
/// stored in saved state and index the shop's vehicle list, so they never change.
enum class vehicle {
    none = 0,
    bed = 1,
    shop_cart = 2,
    chair = 3,
    scooter = 4,
    skate = 5,
    table = 6,
    bike = 7,
    bike_vip = 8,
    rocket = 9,
    motobike = 10,
    motobike_vip = 11,
    rocketcar = 12,
    truck = 13,
    truck_vip = 14,
    rockettruck = 15,
    deadtruck = 16,
};

/// Number of `vehicle` values, `none` included; the shop lists one entry per value.
inline constexpr int kVehicleCount = 17;

}  // namespace game

ENGINE_ENUM_NAMES(game::vehicle, {"none", 0}, {"bed", 1}, {"shop_cart", 2}, {"chair", 3},
                  {"scooter", 4}, {"skate", 5}, {"table", 6}, {"bike", 7}, {"bike_vip", 8},
                  {"rocket", 9}, {"motobike", 10}, {"motobike_vip", 11}, {"rocketcar", 12},
                  {"truck", 13}, {"truck_vip", 14}, {"rockettruck", 15}, {"deadtruck", 16})
