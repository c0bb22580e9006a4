/*
 * Stores a polygon outline and hands it to the base class as a single polygon, shifted by the
 * collider's offset.
 */
#include "engine/physics/polygon_collider_2d.h"

#include "engine/core/field_visitor.h"

namespace engine {

void PolygonCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("points", points_);
}

void PolygonCollider2D::set_points(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::MakeGeometry(ColliderGeometry& out) const {
    out.field = "points";
    ColliderGeometry::Polygon polygon;
    // Point (1, 0) with offset (0, 2) goes out as (1, 2).
    for (Vec2 p : points_) polygon.points.push_back(p + offset());
    out.polygons.push_back(std::move(polygon));
}

}  // namespace engine
