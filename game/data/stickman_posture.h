#pragma once

#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "game/data/posture.h"

namespace game {

/// The posture table (assets/data/stickman_posture.json). The shipped angles read z = 0 as the
/// segment as the stickman template draws it standing (trunk and head up, limbs hanging down),
/// positive counter-clockwise, the figure facing +x: a hanging limb at 90 points forward, a
/// trunk at -20 leans forward.
struct StickmanPosture {
    static constexpr const char* kPath = "data/stickman_posture.json";

    std::vector<Posture> postures;

    void Fields(engine::FieldVisitor& v) { v("postures", postures); }
    /// Called by the table loader: a posture with other than one angle triple per body part is
    /// an error.
    void Validate(engine::AssetErrors& errors) const;

    /// The first posture named `name` in list order; null when there is none (the figure keeps
    /// its angles).
    const Posture* Find(stick_posture name) const;
};

}  // namespace game
