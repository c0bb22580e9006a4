#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

/// A rectangle, optionally with rounded corners.
class BoxCollider2D final : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)

public:
    void Fields(FieldVisitor& v) override;

    /// Full width and height in local units; both must be above 0.
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    /// Rounding around the rectangle (it grows by this on every side).
    float edge_radius() const { return edge_radius_; }
    void set_edge_radius(float radius);

protected:
    void MakeGeometry(ColliderGeometry& out) const override;

private:
    Vec2 size_{1, 1};
    float edge_radius_ = 0;
};

}  // namespace engine
