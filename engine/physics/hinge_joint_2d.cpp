/*
 * Maps the hinge's settings, kept in degrees, onto a Box2D revolute joint, which works in radians.
 * Joint2D decides when: Create builds the joint, ApplySettings updates a live one, and CaptureTie
 * records its place before the connected body goes. The reference angle links them, as CaptureTie
 * leaves it for the next Create to use.
 */
#include "engine/physics/hinge_joint_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/asset_errors.h"
#include "engine/physics/box2d_convert.h"

namespace engine {

void HingeJoint2D::Fields(FieldVisitor& v) {
    Joint2D::Fields(v);
    v("auto_reference_angle", auto_reference_angle_);
    v("reference_angle", fixed_reference_angle_);
    v("use_limits", use_limits_);
    v("limits", limits_);
    v("use_motor", use_motor_);
    v("motor", motor_);
}

void HingeJoint2D::Validate(AssetErrors& errors) const {
    Joint2D::Validate(errors);
    if (limits_.min > limits_.max) errors.AddField("limits", "min must not be above max");
}

void HingeJoint2D::set_use_limits(bool use) {
    use_limits_ = use;
    SettingsChanged();
}

void HingeJoint2D::set_limits(JointAngleLimits2D limits) {
    // A refused value leaves both the stored limits and the live joint as they were.
    if (RefuseUnlessFinite("limits", {limits.min, limits.max})) return;
    limits_ = limits;
    SettingsChanged();
}

void HingeJoint2D::set_use_motor(bool use) {
    use_motor_ = use;
    SettingsChanged();
}

void HingeJoint2D::set_motor(JointMotor2D motor) {
    if (RefuseUnlessFinite("motor values", {motor.motor_speed, motor.max_motor_torque})) return;
    motor_ = motor;
    SettingsChanged();
}

float HingeJoint2D::joint_angle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::joint_speed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg : 0.0f;
}

b2Joint* HingeJoint2D::Create(b2World& world, b2Body* own, b2Body* other, Vec2 own_local_anchor,
                              Vec2 other_local_anchor, float own_angle, float other_angle,
                              bool tied_to_world) {
    // The own body is B, the connected one A: the joint angle is own - connected.
    b2RevoluteJointDef def;
    def.bodyA = other;
    def.bodyB = own;
    def.localAnchorA = ToB2(other_local_anchor);
    def.localAnchorB = ToB2(own_local_anchor);
    // When tied, the angle from CaptureTie is kept; taking it anew would make the current pose
    // read 0 and shift the limits. Otherwise, bodies at 90 and 30 degrees give an automatic
    // reference of 60.
    if (!tied_to_world) {
        reference_angle_ =
            auto_reference_angle_ ? own_angle - other_angle : fixed_reference_angle_ * kDeg2Rad;
    }
    def.referenceAngle = reference_angle_;
    // Tied to the world (the ground body, which has no id), the body must still collide with
    // the static world that lives on that same body.
    def.collideConnected = enable_collision_ || other->GetUserData().pointer == 0;
    def.enableLimit = use_limits_;
    // The setter does not check the order, and Box2D needs lower <= upper, so the two are sorted
    // here.
    def.lowerAngle = std::min(limits_.min, limits_.max) * kDeg2Rad;
    def.upperAngle = std::max(limits_.min, limits_.max) * kDeg2Rad;
    def.enableMotor = use_motor_;
    def.motorSpeed = motor_.motor_speed * kDeg2Rad;
    // Box2D clamps the motor between minus and plus this torque, so a negative value would turn
    // the range inside out.
    def.maxMotorTorque = std::max(motor_.max_motor_torque, 0.0f);
    return world.CreateJoint(&def);
}

// Must run while the joint and the old body still exist, as everything is read from them.
void HingeJoint2D::CaptureTie(b2Joint* joint, b2Body* old_other, b2Body* ground) {
    auto* hinge = static_cast<b2RevoluteJoint*>(joint);
    tie_world_point_ = FromB2(hinge->GetAnchorB());
    tie_own_anchor_ = FromB2(hinge->GetLocalAnchorB());
    // Same joint angle as now, measured against the ground instead of the body let go.
    reference_angle_ = hinge->GetReferenceAngle() + old_other->GetAngle() - ground->GetAngle();
}

// Needs a live joint, which SettingsChanged checks. The reference angle is not updated here; it is
// fixed when Create runs.
void HingeJoint2D::ApplySettings() {
    auto* hinge = static_cast<b2RevoluteJoint*>(joint_);
    hinge->EnableLimit(use_limits_);
    hinge->SetLimits(std::min(limits_.min, limits_.max) * kDeg2Rad,
                     std::max(limits_.min, limits_.max) * kDeg2Rad);
    hinge->EnableMotor(use_motor_);
    hinge->SetMotorSpeed(motor_.motor_speed * kDeg2Rad);
    hinge->SetMaxMotorTorque(std::max(motor_.max_motor_torque, 0.0f));
}

}  // namespace engine
