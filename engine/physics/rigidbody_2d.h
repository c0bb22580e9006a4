#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"

class b2Body;
class b2Joint;

namespace engine {

class Collider2D;
class PhysicsWorld;

/// How a body moves: Dynamic bodies under forces and contacts, Kinematic ones only by their
/// velocity and by code, Static ones not at all.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Force: acts over the next physics step (world units × mass per second squared).
/// Impulse: changes the velocity at once (world units × mass per second).
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// Motion a body may not have. Bit flags: combine with |.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
inline RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
    return static_cast<RigidbodyConstraints2D>(~static_cast<int>(a) & 7);
}

/// Whether a resting body may sleep (stop being simulated until something touches it).
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };

/// A 2D rigid body on its object. The object's pivot is the body's origin; its colliders and
/// those of descendants without a body of their own belong to it. Game code sees world units,
/// degrees and degrees per second.
///
/// The physics step writes the body's pose to the object's transform (parents first); moving the
/// transform from code moves the body at the next step: a jump for dynamic and static bodies, a
/// sweep at the matching velocity for kinematic ones (so a moved platform carries what stands on
/// it). Values set before the body exists (its object inactive) are kept and applied then.
class Rigidbody2D final : public Component {
    ENGINE_COMPONENT(Rigidbody2D)

public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    RigidbodyType2D body_type() const { return body_type_; }
    /// Keeps the pose. Contacts are rebuilt at the next step; pairs that still touch stay
    /// (no exit and enter). A kinematic body keeps its velocity; a static one stops.
    void set_body_type(RigidbodyType2D type);
    bool is_kinematic() const { return body_type_ == RigidbodyType2D::Kinematic; }
    /// Kinematic (true) or dynamic (false).
    void set_is_kinematic(bool kinematic);
    /// A body that is not simulated takes part in nothing: no motion, no contacts (touching
    /// pairs get their exit at the next step), no queries, its joints inert.
    bool simulated() const { return simulated_; }
    void set_simulated(bool simulated);

    /// Mass in mass units. Unless `use_auto_mass`, this is the body's mass whatever its
    /// colliders; it is kept when colliders, type or rotation freeze change.
    float mass() const;
    void set_mass(float mass);
    /// Mass from the colliders' areas and densities instead of `mass`.
    bool use_auto_mass() const { return use_auto_mass_; }
    void set_use_auto_mass(bool automatic);

    /// Velocity of the body's centre of mass, world units per second.
    Vec2 velocity() const;
    void set_velocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise positive.
    float angular_velocity() const;
    void set_angular_velocity(float degrees_per_second);
    /// The body's angle in degrees (not wrapped: a body that turned twice reads 720).
    float rotation() const;
    /// Turns the body at once (and its transform).
    void set_rotation(float degrees);
    /// The body's origin (its object's pivot) in world units.
    Vec2 position() const;
    /// Moves the body at once (and its transform).
    void set_position(Vec2 position);
    /// World position of the centre of mass.
    Vec2 world_center_of_mass() const;
    /// Velocity of the body at a world point.
    Vec2 GetPointVelocity(Vec2 world_point) const;

    /// Pushes at the centre of mass: a Force acts over the next physics step, an Impulse
    /// changes the velocity now. Wakes the body.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes at a world point (which also turns the body).
    void AddForceAtPosition(Vec2 force, Vec2 world_point, ForceMode2D mode = ForceMode2D::Force);
    /// Turns: a Force is a torque over the next step (mass × units² per second squared, per
    /// radian), an Impulse an angular impulse.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// Moves the body to `position` during the next physics step, sweeping (it pushes what is
    /// in the way). Its velocity is as before afterwards.
    void MovePosition(Vec2 position);
    /// Turns the body to `degrees` (the shorter way) during the next physics step.
    void MoveRotation(float degrees);

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints2D constraints);
    /// Same as the FreezeRotation constraint.
    bool fixed_rotation() const;
    void set_fixed_rotation(bool fixed);

    /// 1 = normal gravity, 0 = none.
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float scale);
    /// Continuous collision against other moving bodies (for small fast bodies: arrows).
    bool bullet() const { return bullet_; }
    void set_bullet(bool bullet);
    /// Velocity damping per second (0 = none).
    float linear_drag() const { return linear_drag_; }
    void set_linear_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);

    RigidbodySleepMode2D sleep_mode() const { return sleep_mode_; }
    void set_sleep_mode(RigidbodySleepMode2D mode);
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    /// The colliders that belong to this body now, by id.
    std::vector<Collider2D*> attached_colliders() const;

    /// Mass, drags and gravity scale finite and within PhysicsLimits; the object inside the
    /// world's bounds.
    void Validate(AssetErrors& errors) const override;

private:
    friend class PhysicsWorld;
    // False, with one error line for the body's lifetime, when `ok` is false: a value that
    // Box2D would abort on (not finite, out of range) is dropped instead.
    bool Accept(bool ok, const char* what) const;
    mutable bool refused_logged_ = false;
    friend class Collider2D;
    friend class Joint2D;
    friend class ContactBuffer;

    // Creates the Box2D body if there is none and a physics world exists. Returns it or null.
    b2Body* EnsureBody();
    // Destroys the body; colliders that live on move to their next owner when `rehome`.
    void ReleaseBody(bool rehome);
    // Forgets every Box2D handle without touching Box2D (its world is going).
    void ForgetWorld();
    void Attach(Collider2D* collider);
    void Detach(Collider2D* collider);
    // Mass override, rotation freeze and position locks, after any change that resets them.
    void ApplyMass();
    void ApplyConstraints();
    void UpdateEnabled();
    // The body's pose as its transform says it should be.
    void ReadTransform(Vec2& position, float& angle) const;
    // Writes the body's pose to the transform.
    void WriteTransform();
    // Step hooks, called by the physics world.
    void PushTransform(float dt, float teleport_distance);
    bool PrepareMove(float dt);
    // Clears what applied to one step only (moves, forces) after the transforms are written.
    void EndStep();
    void ApplyMoveVelocity(float remaining);
    void FinishMove();
    bool ShouldWriteBack() const;

    // Designer fields.
    RigidbodyType2D body_type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool use_auto_mass_ = false;
    float mass_ = 1;
    float linear_drag_ = 0;
    float angular_drag_ = 0.05f;
    float gravity_scale_ = 1;
    bool bullet_ = false;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    RigidbodySleepMode2D sleep_mode_ = RigidbodySleepMode2D::StartAwake;

    // Box2D state.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    b2Joint* lock_joint_ = nullptr;
    std::vector<Collider2D*> colliders_;
    bool releasing_ = false;
    // The transform's world_version when the layer last agreed with it.
    std::uint64_t synced_version_ = 0;
    std::uint64_t pulled_stamp_ = 0;
    // Set by the transform push: the transform was moved by code this step.
    bool moved_by_code_ = false;

    // Values kept until the body exists.
    Vec2 pending_velocity_{0};
    float pending_angular_velocity_ = 0;  // radians per second
    bool velocity_set_ = false;

    // A move over the next step: a kinematic body following its transform, MovePosition,
    // MoveRotation.
    bool move_position_ = false;
    bool move_rotation_ = false;
    bool transform_move_ = false;
    Vec2 move_target_{0};
    float rotation_target_ = 0;  // radians
    Vec2 saved_velocity_{0};
    float saved_angular_velocity_ = 0;
    bool moving_ = false;
    bool awake_at_step_ = false;
    // Sum of the force magnitudes added for the next step, to foresee how fast it will go.
    float pending_force_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})
ENGINE_ENUM_NAMES(engine::ForceMode2D, {"Force", 0}, {"Impulse", 1})
ENGINE_ENUM_NAMES(engine::RigidbodyConstraints2D, {"None", 0}, {"FreezePositionX", 1},
                  {"FreezePositionY", 2}, {"FreezePosition", 3}, {"FreezeRotation", 4},
                  {"FreezeAll", 7})
ENGINE_ENUM_NAMES(engine::RigidbodySleepMode2D, {"NeverSleep", 0}, {"StartAwake", 1},
                  {"StartAsleep", 2})
