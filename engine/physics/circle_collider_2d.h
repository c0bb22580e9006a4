#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

/// A circle. Under a non-uniform scale it follows the larger of the x and y scales.
class CircleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)

public:
    void Fields(FieldVisitor& v) override;

    /// Local units; must be above 0.
    float radius() const { return radius_; }
    void set_radius(float radius);

protected:
    void MakeGeometry(ColliderGeometry& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
