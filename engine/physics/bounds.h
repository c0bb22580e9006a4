#pragma once

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned box in world units (a collider's bounding box). 2D boxes have zero depth:
/// center.z is the object's depth and extents.z is 0.
struct Bounds {
    Vec3 center{0};
    /// Half the size on each axis.
    Vec3 extents{0};

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(Vec2 point) const {
        return point.x >= center.x - extents.x && point.x <= center.x + extents.x &&
               point.y >= center.y - extents.y && point.y <= center.y + extents.y;
    }
};

}  // namespace engine
