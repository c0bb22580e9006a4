#pragma once

#include <initializer_list>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// A joint motor: drives the joint at `motor_speed` (degrees per second) using at most
/// `max_motor_torque`.
struct JointMotor2D {
    float motor_speed = 0;
    float max_motor_torque = 10000;
    void Fields(FieldVisitor& v) {
        v("motor_speed", motor_speed);
        v("max_motor_torque", max_motor_torque);
    }
};

/// Allowed joint angles in degrees (min <= max).
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
    void Fields(FieldVisitor& v) {
        v("min", min);
        v("max", max);
    }
};

/// A wheel's spring. `frequency` in hertz (0 = rigid axle), `damping_ratio` 0..1, `angle` the
/// world direction of travel in degrees at creation (90 = up and down).
struct JointSuspension2D {
    float damping_ratio = 0.7f;
    float frequency = 2;
    float angle = 90;
    void Fields(FieldVisitor& v) {
        v("damping_ratio", damping_ratio);
        v("frequency", frequency);
        v("angle", angle);
    }
};

/// Base of the 2D joints. A joint sits on an object with a Rigidbody2D (its own body) and ties
/// it to `connected_body`, or to a fixed point of the world when there is none. `anchor` is in
/// the own object's local space, `connected_anchor` in the connected object's (a world point
/// without a connected body); with `auto_configure_connected_anchor` the connected anchor is
/// placed where the anchor is when the joint is made.
///
/// Clearing `connected_body` while the joint holds lets the connected body go and ties the own
/// body to the world point where the joint was, with the same limits and motor. The joint is
/// made (and remade when its bodies change) at the next physics step.
class Joint2D : public Component {
public:
    ~Joint2D() override;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& v) override;
    void Validate(AssetErrors& errors) const override;
    void OnEnable() override;
    void OnDisable() override;

    /// The connected body, or null (tied to the world).
    Rigidbody2D* connected_body() const { return connected_body_.get(); }
    void set_connected_body(Rigidbody2D* body);
    Vec2 anchor() const { return anchor_; }
    void set_anchor(Vec2 anchor);
    Vec2 connected_anchor() const { return connected_anchor_; }
    void set_connected_anchor(Vec2 anchor);
    bool auto_configure_connected_anchor() const { return auto_configure_; }
    void set_auto_configure_connected_anchor(bool automatic);
    /// Whether the two joined bodies collide with each other.
    bool enable_collision() const { return enable_collision_; }
    void set_enable_collision(bool enable);
    /// The Rigidbody2D on this joint's object, or null.
    Rigidbody2D* attached_rigidbody() const;
    /// Whether the joint holds now (made in Box2D).
    bool is_active() const { return joint_ != nullptr; }

protected:
    /// True (with an error line naming the joint) when any of `values`, set from code, is not
    /// finite: Box2D would abort on it (SetLimits asserts lower <= upper, which NaN fails).
    bool RefuseUnlessFinite(const char* what, std::initializer_list<float> values) const;
    Joint2D() = default;

    /// Makes the Box2D joint. `other` is the connected body or the world's ground body; the
    /// anchors are in each body's local frame; the angles (radians) are the bodies' as their
    /// transforms have them. `tied_to_world` is set when the joint is made again after its
    /// connected body was let go (keep the reference CaptureTie stored).
    virtual b2Joint* Create(b2World& world, b2Body* own, b2Body* other, Vec2 own_local_anchor,
                            Vec2 other_local_anchor, float own_angle, float other_angle,
                            bool tied_to_world) = 0;
    /// Before the joint lets its connected body go: set tie_own_anchor_, tie_world_point_ and
    /// whatever else a tie to the world needs (the reference angle).
    virtual void CaptureTie(b2Joint* joint, b2Body* old_other, b2Body* ground) = 0;
    /// Applies the limits, motor or spring to the live joint.
    virtual void ApplySettings() = 0;
    /// Every step while the joint holds (a spring follows the bodies' masses).
    virtual void Refresh() {}
    /// Subclasses call this when a limit, motor or spring field changes.
    void SettingsChanged();

    b2Joint* joint_ = nullptr;
    bool enable_collision_ = false;
    // Set by CaptureTie: the own-side anchor (own body frame) and the world point the own body
    // is tied to once its connected body is gone.
    Vec2 tie_own_anchor_{0};
    Vec2 tie_world_point_{0};

private:
    friend class PhysicsWorld;

    // Makes or remakes the Box2D joint to match the bodies; called every step and after changes.
    void Sync();
    void DestroyJoint();
    void ForgetWorld();
    // Box2D is destroying the joint with one of its bodies.
    void OnJointGoing(b2Joint* joint);
    void TieToWorld(b2Body* own, b2Body* ground);

    Ref<Rigidbody2D> connected_body_;
    Vec2 anchor_{0};
    Vec2 connected_anchor_{0};
    bool auto_configure_ = true;

    PhysicsWorld* world_ = nullptr;
    b2Body* built_own_ = nullptr;
    b2Body* built_other_ = nullptr;
    // The joint was made with a connected body (so losing it ties to the world).
    bool had_connection_ = false;
    // Tied to the world after its connected body went.
    bool tied_ = false;
    bool reported_missing_body_ = false;
};

}  // namespace engine
