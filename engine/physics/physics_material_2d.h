#pragma once

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "engine/physics/physics_limits.h"

namespace engine {

/// Surface properties of a collider, an asset written as JSON
/// ({"friction": 0.4, "bounciness": 0}) and shared by every collider that names it.
struct PhysicsMaterial2D {
    /// Coulomb friction, usually 0..1. Two surfaces combine as sqrt(f1 * f2).
    float friction = 0.4f;
    /// Restitution, 0 (no bounce) to 1 (elastic). Two surfaces combine as the larger.
    float bounciness = 0;

    void Fields(FieldVisitor& v) {
        v("friction", friction);
        v("bounciness", bounciness);
    }
    /// Both from 0 to 1e6: Box2D mixes friction through a square root.
    void Validate(AssetErrors& errors) const {
        if (!PhysicsLimits::InRange(friction, 0, PhysicsLimits::kMaxScale)) {
            errors.AddField("friction", "must be from 0 to 1e6");
        }
        if (!PhysicsLimits::InRange(bounciness, 0, PhysicsLimits::kMaxScale)) {
            errors.AddField("bounciness", "must be from 0 to 1e6");
        }
    }
};

}  // namespace engine
