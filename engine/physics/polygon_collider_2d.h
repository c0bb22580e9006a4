#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

/// A polygon outline in local units, either winding. Concave outlines and outlines of more than
/// eight points are split into convex pieces. The outline must not cross itself; points must be
/// at least 0.005 apart and not all on one line.
class PolygonCollider2D final : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D)

public:
    void Fields(FieldVisitor& v) override;

    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points);

protected:
    void MakeGeometry(ColliderGeometry& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace engine
