#pragma once

#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/math.h"
#include "game/data/stick_posture.h"

namespace game {

/// The segment angles of one pose.
struct Posture {
    stick_posture name = stick_posture::none;
    /// One Euler triple (x, y, z in degrees) per body part, in body-part order (kBodyPartNames):
    /// 14 entries. Each becomes the segment's rotation in world space.
    std::vector<engine::Vec3> eulers;

    void Fields(engine::FieldVisitor& v) {
        v("name", name);
        v("eulers", eulers);
    }
};

}  // namespace game
