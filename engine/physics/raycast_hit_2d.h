#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

/// One hit of a ray or circle cast. The pointers stay valid until the objects are destroyed;
/// an empty hit (no collider) reads false.
struct RaycastHit2D {
    /// The collider hit; null when nothing was hit.
    Collider2D* collider = nullptr;
    /// World point of the hit (for a circle cast: on the collider's surface).
    Vec2 point{0};
    /// Surface normal at the hit, pointing out of the collider.
    Vec2 normal{0};
    /// World units from the origin to the hit along the cast.
    float distance = 0;
    /// distance / the cast's length (0..1).
    float fraction = 0;
    /// The body the collider belongs to, or null for a collider without one.
    Rigidbody2D* rigidbody = nullptr;
    /// The body's transform, or the collider's own when it has no body.
    Transform* transform = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
