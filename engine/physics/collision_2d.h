#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point of a contact between two colliders.
struct ContactPoint2D {
    /// World position of the point.
    Vec2 point{0};
    /// Unit normal, pointing from the other collider into the receiver's collider.
    Vec2 normal{0};
    /// Signed distance between the surfaces at the point; negative when they overlap.
    float separation = 0;
};

/// What a component hears about a solid contact (OnCollisionEnter2D / Stay2D / Exit2D). Passed
/// by reference for the length of the call only: copy what must outlive it. "Other" is the
/// collider on the far side of the contact, "ours" the collider whose object (or body) hears it.
class Collision2D {
public:
    /// The other collider.
    Collider2D* collider = nullptr;
    /// Our collider.
    Collider2D* other_collider = nullptr;
    /// The other collider's body, or null when it has none.
    Rigidbody2D* rigidbody = nullptr;
    /// Our collider's body, or null.
    Rigidbody2D* other_rigidbody = nullptr;
    /// The other body's transform, or the other collider's own when it has no body.
    Transform* transform = nullptr;
    /// The object of `transform`.
    GameObject* game_object = nullptr;
    /// Contact points (one or two; none on exit). Captured when the touch began, refreshed for
    /// every stay.
    std::vector<ContactPoint2D> contacts;
    /// Velocity of the other collider relative to ours at the first contact point, world units
    /// per second.
    Vec2 relative_velocity{0};

    int contact_count() const { return static_cast<int>(contacts.size()); }
    /// Contact `index` (0..contact_count()-1).
    const ContactPoint2D& GetContact(int index) const {
        return contacts[static_cast<std::size_t>(index)];
    }
};

}  // namespace engine
