#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

class b2Shape;

namespace engine {

/// A collider's shapes in its object's local space, as the collider types describe them, and
/// their conversion into Box2D shapes in a body's frame. Every check that Box2D would otherwise
/// answer with an abort happens here, in body units (after the object's scale is applied):
/// too few points, points closer than Box2D welds or chains allow, collinear outlines, crossing
/// outlines, sizes that are zero, negative or not finite.
class ColliderGeometry {
public:
    struct Circle {
        Vec2 center{0};
        float radius = 0;
        /// Which scale the radius follows: 0 the larger of x and y, 1 x, 2 y.
        int radius_axis = 0;
    };
    struct Polygon {
        /// Outline, either winding; concave outlines and more than 8 points are split.
        std::vector<Vec2> points;
        /// Rounding added around the outline (local units).
        float edge_radius = 0;
        /// False for pieces that must be exact (a capsule's middle): no Box2D skin.
        bool skin = true;
    };
    struct Chain {
        std::vector<Vec2> points;
        bool loop = false;
        /// A chain is solid from its left only; two-sided chains get a reversed copy too.
        bool two_sided = true;
    };
    /// A problem with the designer's data: the field it comes from and what is wrong.
    struct Error {
        std::string field;
        std::string message;
    };
    /// Local space → body space: p' = x_axis * p.x + y_axis * p.y + origin.
    struct Frame {
        Vec2 x_axis{1, 0};
        Vec2 y_axis{0, 1};
        Vec2 origin{0};
        Vec2 Apply(Vec2 p) const { return x_axis * p.x + y_axis * p.y + origin; }
        float Determinant() const { return x_axis.x * y_axis.y - x_axis.y * y_axis.x; }
    };

    std::vector<Circle> circles;
    std::vector<Polygon> polygons;
    std::vector<Chain> chains;
    /// Set by a collider whose own fields are already wrong (a negative size).
    std::optional<Error> error;
    /// The field that holds the points or sizes, for messages ("points", "size", "radius").
    std::string field = "points";

    bool empty() const { return circles.empty() && polygons.empty() && chains.empty(); }

    /// Builds the Box2D shapes in body space into `out`. On a problem nothing is built and the
    /// problem is returned.
    std::optional<Error> Build(const Frame& frame,
                               std::vector<std::unique_ptr<b2Shape>>& out) const;
};

}  // namespace engine
