#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned rectangle in world units (y up). An empty rectangle has min > max.
struct WorldRect {
    Vec2 min{1, 1};
    Vec2 max{-1, -1};

    static WorldRect FromCenter(Vec2 center, Vec2 half_size) {
        return {center - half_size, center + half_size};
    }
    bool empty() const { return min.x > max.x || min.y > max.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return empty() ? Vec2(0) : max - min; }
    /// Grows to contain `p`.
    void Encapsulate(Vec2 p) {
        if (empty()) {
            min = max = p;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// Touching edges count as overlapping.
    bool Overlaps(const WorldRect& o) const {
        return !empty() && !o.empty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y &&
               o.min.y <= max.y;
    }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace engine
