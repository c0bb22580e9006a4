#pragma once

#include <string>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

/// The decorations of one hero (masks, capes, shields placed on the figure), shown only while
/// that hero is worn. Set in the stickman template, one entry per hero.
struct hero_attack_sprite {
    /// A label for designers; the game does not read it.
    std::string name;
    /// Objects inside the stickman template, written as paths.
    std::vector<engine::Ref<engine::GameObject>> attachments;

    void Fields(engine::FieldVisitor& v) {
        v("name", name);
        v("attachments", attachments);
    }
};

}  // namespace game
