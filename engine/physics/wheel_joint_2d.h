#pragma once

#include "engine/physics/joint_2d.h"

namespace engine {

/// A wheel on a spring: the connected body (the wheel) turns freely about the connected anchor
/// and slides along the suspension direction, held by the spring. The joint sits on the
/// chassis; `anchor` is where the wheel's centre sits, in the chassis object's local space
/// (the connected anchor then lands on the wheel's centre). Clearing `connected_body` lets the
/// wheel come loose. A positive motor speed turns the wheel counter-clockwise (it rolls
/// toward -x).
class WheelJoint2D final : public Joint2D {
    ENGINE_COMPONENT(WheelJoint2D)

public:
    void Fields(FieldVisitor& v) override;

    JointSuspension2D suspension() const { return suspension_; }
    void set_suspension(JointSuspension2D suspension);
    bool use_motor() const { return use_motor_; }
    void set_use_motor(bool use);
    JointMotor2D motor() const { return motor_; }
    void set_motor(JointMotor2D motor);

    /// How far the wheel has travelled along the suspension, world units.
    float joint_translation() const;
    /// The wheel's turning speed against the chassis, degrees per second.
    float joint_speed() const;

protected:
    b2Joint* Create(b2World& world, b2Body* own, b2Body* other, Vec2 own_local_anchor,
                    Vec2 other_local_anchor, float own_angle, float other_angle,
                    bool tied_to_world) override;
    void CaptureTie(b2Joint* joint, b2Body* old_other, b2Body* ground) override;
    void ApplySettings() override;
    void Refresh() override;

private:
    JointSuspension2D suspension_;
    bool use_motor_ = false;
    JointMotor2D motor_;
    // The suspension direction in the chassis frame, fixed when the joint is first made.
    Vec2 local_axis_{0, 1};
    bool axis_fixed_ = false;
};

}  // namespace engine
