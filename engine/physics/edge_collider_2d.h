#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

/// An open line of segments (terrain, walls). Solid from both sides unless `one_sided`, in which
/// case it is solid on the left of the direction the points run in: a ground surface written
/// right to left holds what falls on it from above and lets what comes from below pass.
/// Neighbouring points must be at least 0.005 apart. Edges never collide with other edges.
class EdgeCollider2D final : public Collider2D {
    ENGINE_COMPONENT(EdgeCollider2D)

public:
    void Fields(FieldVisitor& v) override;

    /// At least two points, local units.
    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points);
    bool one_sided() const { return one_sided_; }
    void set_one_sided(bool one_sided);

protected:
    void MakeGeometry(ColliderGeometry& out) const override;

private:
    std::vector<Vec2> points_;
    bool one_sided_ = false;
};

}  // namespace engine
