#pragma once

#include "engine/core/enum_names.h"
#include "engine/physics/collider_2d.h"

namespace engine {

/// Which way a capsule is long.
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

/// A stadium: a rectangle with half circles on its short ends. A capsule no longer than it is
/// wide is a circle.
class CapsuleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CapsuleCollider2D)

public:
    void Fields(FieldVisitor& v) override;

    /// Full width and height in local units, round ends included; both above 0.
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void set_direction(CapsuleDirection2D direction);

protected:
    void MakeGeometry(ColliderGeometry& out) const override;

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleDirection2D, {"Vertical", 0}, {"Horizontal", 1})
