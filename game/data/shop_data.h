#pragma once

#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "game/data/hero_data.h"
#include "game/data/vehicle_data.h"

namespace game {

/// The shop's price table (assets/data/shop_data.json). Positional: entry i prices the enum
/// value i, so `heroes` holds 9 entries and `vehicles` 17 (`none` included). The entries of
/// `spider` and `none` exist only to keep positions aligned; every player owns them.
struct ShopData {
    static constexpr const char* kPath = "data/shop_data.json";

    std::vector<hero_data> heroes;
    std::vector<vehicle_data> vehicles;

    void Fields(engine::FieldVisitor& v) {
        v("heroes", heroes);
        v("vehicles", vehicles);
    }
    /// Called by the table loader: lists shorter than their enumeration, and entries whose own
    /// value differs from their position, are errors.
    void Validate(engine::AssetErrors& errors) const;

    /// The price row of a hero, by position. Throws std::out_of_range when the list is too
    /// short (a data error that stops the handler that asked).
    const hero_data& HeroEntry(game::hero hero) const;
    /// The price row of a vehicle, by position; throws like HeroEntry.
    const vehicle_data& VehicleEntry(game::vehicle vehicle) const;
};

}  // namespace game
