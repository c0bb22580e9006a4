/*
 * Checks that both price lists line up with their enumerations, and finds a row by using the enum
 * value as its index. The lookups never compare a row's own value, so they return the right price
 * only for lists that Validate reports no errors for.
 */
#include "game/data/shop_data.h"

#include <fmt/format.h>

namespace game {

namespace {

template <class Enum, class Row, class Member>
void ValidateRows(const std::vector<Row>& rows, Member member, const char* field,
                  const char* value_kind, int count, engine::AssetErrors& errors) {
    if (static_cast<int>(rows.size()) < count) {
        errors.AddField(field, fmt::format("{} entries, one per {} value needs {}", rows.size(),
                                           value_kind, count));
    }
    const engine::EnumInfo& names = engine::EnumNames<Enum>();
    // Extra rows are checked here too. Swapping vehicle rows 3 and 4 gives two errors, the first
    // being that vehicles[3] is scooter but position 3 belongs to chair.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int own = static_cast<int>(rows[i].*member);
        if (own != static_cast<int>(i)) {
            errors.AddField(fmt::format("{}[{}].{}", field, i, value_kind),
                            fmt::format("is {}, but position {} belongs to {}", names.NameOf(own),
                                        i, names.NameOf(static_cast<int>(i))));
        }
    }
}

}  // namespace

void ShopData::Validate(engine::AssetErrors& errors) const {
    ValidateRows<game::hero>(heroes, &hero_data::hero, "heroes", "hero", kHeroCount, errors);
    ValidateRows<game::vehicle>(vehicles, &vehicle_data::vehicle, "vehicles", "vehicle",
                                kVehicleCount, errors);
}

const hero_data& ShopData::HeroEntry(game::hero hero) const {
    // A negative value becomes a huge index in the cast, so at() throws for it too.
    return heroes.at(static_cast<std::size_t>(hero));
}

const vehicle_data& ShopData::VehicleEntry(game::vehicle vehicle) const {
    return vehicles.at(static_cast<std::size_t>(vehicle));
}

}  // namespace game
