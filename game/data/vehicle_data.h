#pragma once

#include "engine/core/field_visitor.h"
#include "game/data/vehicle.h"

namespace game {

/// The shop's price row of one vehicle.
struct vehicle_data {
    /// The vehicle this row prices; equals the row's position in the shop list.
    game::vehicle vehicle = game::vehicle::none;
    /// Price in coins.
    int price = 0;

    void Fields(engine::FieldVisitor& v) {
        v("vehicle", vehicle);
        v("price", price);
    }
};

}  // namespace game
