#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/physics_material_2d.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or an
/// ancestor; without one it is part of the static world. Its object's scale is part of its
/// shape. While enabled and active it takes part in contacts and queries; disabling it (or its
/// object, or destroying either) ends its contacts at once with exit calls on both sides.
///
/// Shape problems (too few points, points that coincide, zero sizes) are reported when a
/// template loads (Validate) and, at run time, logged with the object's path; the collider then
/// has no shape and the game runs on.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& v) override;
    void Validate(AssetErrors& errors) const override;
    void OnEnable() override;
    void OnDisable() override;

    /// A trigger reports overlaps (OnTrigger...2D) and pushes nothing.
    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool trigger);
    /// Shift of the shape in the object's local space.
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    /// Mass per unit area, used by bodies with `use_auto_mass` and for the centre of mass.
    float density() const { return density_; }
    void set_density(float density);
    /// The surface material, or none for the default (data/physics.json).
    const AssetRef<PhysicsMaterial2D>& shared_material() const { return shared_material_; }
    void set_shared_material(AssetRef<PhysicsMaterial2D> material);
    /// The friction and bounciness in use: the material's, or the default's.
    float friction() const;
    float bounciness() const;

    /// World box around the shape as the physics world has it now; empty (at the object's
    /// position) when the collider has no shape.
    Bounds bounds() const;
    /// The body this collider belongs to, or null when it is part of the static world.
    Rigidbody2D* attached_rigidbody() const;
    /// Whether the shape contains a world point.
    bool OverlapPoint(Vec2 point) const;
    /// Whether this collider touches (or, for triggers, overlaps) `other` after the last step.
    bool IsTouching(const Collider2D* other) const;
    /// Number of Box2D fixtures (pieces) this collider has now; 0 when it has no shape.
    int shape_count() const { return static_cast<int>(fixtures_.size()); }

protected:
    Collider2D() = default;
    /// The shape in the object's local space (before offset and scale).
    virtual void MakeGeometry(ColliderGeometry& out) const = 0;
    /// Subclasses call this when a shape field changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class ContactBuffer;
    friend class Physics2D;

    // Creates the fixtures on the owner's body (or the static world). Logs shape errors.
    void Attach();
    // Destroys the fixtures (their touching contacts end, without calls).
    void Detach();
    void Rebuild();
    // Forgets Box2D handles without touching Box2D.
    void ForgetWorld();
    // Called by the step: rebuilds when the object moved relative to its body or scale changed.
    void SyncShape();
    Rigidbody2D* FindOwner() const;
    // From this object's local space to the host body's frame.
    ColliderGeometry::Frame FrameOnHost(const Rigidbody2D* owner) const;
    void RecordVersions();
    std::string ObjectPath() const;

    bool is_trigger_ = false;
    Vec2 offset_{0};
    float density_ = 1;
    AssetRef<PhysicsMaterial2D> shared_material_;

    PhysicsWorld* world_ = nullptr;
    b2Body* host_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool registered_ = false;
    std::uint64_t synced_self_version_ = 0;
    std::uint64_t synced_owner_version_ = 0;
    Vec3 baked_scale_{1};
    // The last shape problem reported (by Validate or the log), so that a broken shape is
    // reported once, not every step.
    mutable std::optional<std::string> reported_error_;
};

}  // namespace engine
