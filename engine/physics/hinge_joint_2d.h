#pragma once

#include "engine/physics/joint_2d.h"

namespace engine {

/// Lets two bodies turn about a shared point. The joint angle is the own body's angle minus
/// the connected body's, minus their difference when the joint was made (so it reads 0 then);
/// a positive motor speed turns the own body counter-clockwise against the connected one.
/// With `auto_reference_angle` off, the difference that reads 0 is `reference_angle` instead:
/// a template posed by code before its first physics step (a ragdoll) keeps its limits
/// measured from the pose it was drawn in.
class HingeJoint2D final : public Joint2D {
    ENGINE_COMPONENT(HingeJoint2D)

public:
    void Fields(FieldVisitor& v) override;
    void Validate(AssetErrors& errors) const override;

    bool use_limits() const { return use_limits_; }
    void set_use_limits(bool use);
    /// Degrees, min <= max.
    JointAngleLimits2D limits() const { return limits_; }
    void set_limits(JointAngleLimits2D limits);
    /// Degrees; used when `auto_reference_angle` is off. Takes effect when the joint is made.
    float reference_angle() const { return fixed_reference_angle_; }
    void set_reference_angle(float degrees) { fixed_reference_angle_ = degrees; }
    bool auto_reference_angle() const { return auto_reference_angle_; }
    void set_auto_reference_angle(bool automatic) { auto_reference_angle_ = automatic; }
    bool use_motor() const { return use_motor_; }
    void set_use_motor(bool use);
    JointMotor2D motor() const { return motor_; }
    void set_motor(JointMotor2D motor);

    /// Degrees (see above); 0 when the joint does not hold.
    float joint_angle() const;
    /// Degrees per second.
    float joint_speed() const;

protected:
    b2Joint* Create(b2World& world, b2Body* own, b2Body* other, Vec2 own_local_anchor,
                    Vec2 other_local_anchor, float own_angle, float other_angle,
                    bool tied_to_world) override;
    void CaptureTie(b2Joint* joint, b2Body* old_other, b2Body* ground) override;
    void ApplySettings() override;

private:
    bool use_limits_ = false;
    bool auto_reference_angle_ = true;
    float fixed_reference_angle_ = 0;  // degrees
    JointAngleLimits2D limits_;
    bool use_motor_ = false;
    JointMotor2D motor_;
    // Radians: own angle - other angle at the time the joint was first made (against the
    // ground after a tie).
    float reference_angle_ = 0;
};

}  // namespace engine
