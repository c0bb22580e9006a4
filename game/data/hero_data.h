#pragma once

#include "engine/core/field_visitor.h"
#include "game/data/hero.h"

namespace game {

/// The shop's price row of one hero.
struct hero_data {
    /// The hero this row prices; equals the row's position in the shop list.
    game::hero hero = game::hero::spider;
    /// Price in coins.
    int price = 0;

    void Fields(engine::FieldVisitor& v) {
        v("hero", hero);
        v("price", price);
    }
};

}  // namespace game
