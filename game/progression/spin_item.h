#pragma once

#include "engine/core/field_visitor.h"
#include "engine/core/asset_ref.h"
#include "engine/render/sprite.h"
#include "game/data/hero.h"

namespace game {

/// One possible prize of the lucky-spin wheel: a hero or an amount of coins.
struct spin_item {
    bool is_hero = false;
    game::hero hero = game::hero::spider;
    /// The icon shown in the sector.
    engine::AssetRef<engine::Sprite> img;
    /// Coins granted when it is not a hero.
    int coin = 0;

    void Fields(engine::FieldVisitor& v) {
        v("is_hero", is_hero);
        v("hero", hero);
        v("img", img);
        v("coin", coin);
    }

    /// A coin prize always; a hero prize while the player does not own that hero (so an owned
    /// hero is never offered again). Needs the live game controller for hero items.
    bool avalable() const;
};

}  // namespace game
