#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/field_visitor.h"
#include "game/data/hero.h"

namespace game {

/// The colour set of one hero.
struct skin {
    game::hero hero = game::hero::spider;
    /// The name the shop shows for the hero ("THREADLINE"); the figure does not read it.
    std::string name;
    /// One colour per body part, in body-part order (kBodyPartNames): 14 entries. Written in
    /// the data file as "#rrggbb".
    std::vector<engine::Color> colors;

    void Fields(engine::FieldVisitor& v) {
        v("hero", hero);
        v("name", name);
        v("colors", colors);
    }
};

}  // namespace game
