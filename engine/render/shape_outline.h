#pragma once

#include <span>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace engine {

/// The simple shapes that renderers draw as geometry instead of art.
enum class ShapeKind { Sprite, Box, Circle, Capsule, RoundedBox, Polygon };

/// Outlines of simple shapes as point loops (counter-clockwise with y up), and polygon
/// triangulation. Units are whatever the caller uses (local units, pixels).
class ShapeOutline {
public:
    /// Segments for a full circle of `radius_pixels` on screen: smooth, but not wasteful.
    static int CircleSegments(float radius_pixels);
    /// Appends the outline to `out`.
    static void Box(Vec2 center, Vec2 size, std::vector<Vec2>& out);
    static void Ellipse(Vec2 center, Vec2 radii, int segments, std::vector<Vec2>& out);
    /// A stadium: round caps on the short axis of `size`.
    static void Capsule(Vec2 center, Vec2 size, int segments, std::vector<Vec2>& out);
    /// A box with corners of `radius` (clamped to half the short side).
    static void RoundedBox(Vec2 center, Vec2 size, float radius, int segments,
                           std::vector<Vec2>& out);
    /// Triangles (index triples into `polygon`) covering a simple polygon of either winding,
    /// convex or not (ear clipping). Fewer than 3 points give none.
    static std::vector<int> Triangulate(std::span<const Vec2> polygon);
    /// Twice the signed area; positive for counter-clockwise with y up.
    static float SignedArea2(std::span<const Vec2> polygon);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ShapeKind, {"sprite", 0}, {"box", 1}, {"circle", 2}, {"capsule", 3},
                  {"rounded_box", 4}, {"polygon", 5})
