#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Splits a simple polygon (either winding, convex or not) into convex pieces of at most
/// `max_vertices` points each, counter-clockwise: ear clipping, then merging neighbouring
/// pieces while they stay convex (Hertel-Mehlhorn). Nearly collinear points are dropped first.
class ConvexDecomposition {
public:
    struct Result {
        std::vector<std::vector<Vec2>> pieces;
        /// Set when the polygon cannot be split (its edges cross each other).
        std::optional<std::string> error;
    };
    static Result Split(std::vector<Vec2> polygon, int max_vertices);

    /// Twice the signed area; positive when counter-clockwise.
    static float SignedArea2(const std::vector<Vec2>& polygon);
    static bool IsConvex(const std::vector<Vec2>& polygon);
    /// True when two edges that are not neighbours touch or cross.
    static bool SelfIntersects(const std::vector<Vec2>& polygon);
};

}  // namespace engine
