/*
 * Supplies a single circle as the shape for Collider2D, with MakeGeometry reporting a bad radius
 * as an error instead of adding the circle.
 */
#include "engine/physics/circle_collider_2d.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/field_visitor.h"

namespace engine {

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("radius", radius_);
}

void CircleCollider2D::set_radius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::MakeGeometry(ColliderGeometry& out) const {
    out.field = "radius";
    // The negated comparison refuses NaN as well.
    if (!(radius_ > 0) || !std::isfinite(radius_)) {
        out.error = {"radius", fmt::format("must be above 0, is {:g}", radius_)};
        return;
    }
    out.circles.push_back({offset(), radius_, 0});
}

}  // namespace engine
