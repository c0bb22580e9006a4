#include "engine/physics/capsule_collider_2d.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/field_visitor.h"

namespace engine {

void CapsuleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("size", size_);
    v("direction", direction_);
}

void CapsuleCollider2D::set_size(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void CapsuleCollider2D::set_direction(CapsuleDirection2D direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider2D::MakeGeometry(ColliderGeometry& out) const {
    out.field = "size";
    if (!(size_.x > 0) || !(size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y)) {
        out.error = {
            "size", fmt::format("must be above 0 on both axes, is [{:g}, {:g}]", size_.x, size_.y)};
        return;
    }
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    // Work along the long axis as if vertical, then swap for a horizontal capsule.
    const float radius = (vertical ? size_.x : size_.y) * 0.5f;
    const float half_line = std::max((vertical ? size_.y : size_.x) * 0.5f - radius, 0.0f);
    auto place = [this, vertical](float across, float along) {
        return offset() + (vertical ? Vec2(across, along) : Vec2(along, across));
    };
    // The radius follows the scale of the short axis.
    const int radius_axis = vertical ? 1 : 2;
    if (half_line < 1e-4f) {
        out.circles.push_back({offset(), radius, radius_axis});
        return;
    }
    out.circles.push_back({place(0, -half_line), radius, radius_axis});
    out.circles.push_back({place(0, half_line), radius, radius_axis});
    // The middle without Box2D's skin, so that it is exactly as wide as the round ends.
    out.polygons.push_back({{place(-radius, -half_line), place(radius, -half_line),
                             place(radius, half_line), place(-radius, half_line)},
                            0,
                            false});
}

}  // namespace engine
