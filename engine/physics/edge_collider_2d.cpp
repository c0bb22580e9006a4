/*
 * Keeps a line of points and a sidedness flag, and hands them to the collider base as one open
 * chain; each setter stores first, then reports the change.
 */
#include "engine/physics/edge_collider_2d.h"

#include "engine/core/field_visitor.h"

namespace engine {

void EdgeCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("points", points_);
    v("one_sided", one_sided_);
}

void EdgeCollider2D::set_points(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::set_one_sided(bool one_sided) {
    one_sided_ = one_sided;
    ShapeChanged();
}

void EdgeCollider2D::MakeGeometry(ColliderGeometry& out) const {
    out.field = "points";
    ColliderGeometry::Chain chain;
    // The stored points stay free of the offset, which is added only here.
    for (Vec2 p : points_) chain.points.push_back(p + offset());
    chain.two_sided = !one_sided_;
    out.chains.push_back(std::move(chain));
}

}  // namespace engine
