#pragma once

#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "game/data/skin.h"

namespace game {

/// The hero colour table (assets/data/hero_skin.json).
struct HeroSkin {
    static constexpr const char* kPath = "data/hero_skin.json";

    std::vector<skin> skins;

    void Fields(engine::FieldVisitor& v) { v("skins", skins); }
    /// Called by the table loader: a skin with other than one colour per body part is an error.
    void Validate(engine::AssetErrors& errors) const;

    /// The first skin of `hero` in list order; null when there is none (no recolouring).
    const skin* Find(game::hero hero) const;
};

}  // namespace game
