/*
 * Supplies the rectangle shape for Collider2D. The setters store values unchecked and ask for a
 * rebuild; MakeGeometry then checks them and gives either one polygon or an error naming the
 * field.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/field_visitor.h"

namespace engine {

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("size", size_);
    v("edge_radius", edge_radius_);
}

void BoxCollider2D::set_size(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::set_edge_radius(float radius) {
    edge_radius_ = radius;
    ShapeChanged();
}

void BoxCollider2D::MakeGeometry(ColliderGeometry& out) const {
    out.field = "size";
    // Written as !(x > 0) so that NaN is refused too.
    if (!(size_.x > 0) || !(size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y)) {
        out.error = {
            "size", fmt::format("must be above 0 on both axes, is [{:g}, {:g}]", size_.x, size_.y)};
        return;
    }
    if (!(edge_radius_ >= 0)) {
        out.error = {"edge_radius", fmt::format("must be 0 or more, is {:g}", edge_radius_)};
        return;
    }
    // Size (2, 1) at offset (3, 0) gives corners from (2, -0.5) to (4, 0.5), counter-clockwise.
    const Vec2 h = size_ * 0.5f;
    const Vec2 o = offset();
    out.polygons.push_back(
        {{o + Vec2(-h.x, -h.y), o + Vec2(h.x, -h.y), o + Vec2(h.x, h.y), o + Vec2(-h.x, h.y)},
         edge_radius_,
         true});
}

}  // namespace engine
