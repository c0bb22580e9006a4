/*
 * Builds a Box2D wheel joint between a chassis and a wheel and keeps it in line with the
 * suspension and motor settings. Setters store a value and call SettingsChanged; Create translates
 * the stored values into a new joint, while ApplySettings and Refresh write them to the existing
 * one and need joint_ to be non-null.
 */
#include "engine/physics/wheel_joint_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include "engine/physics/box2d_convert.h"

namespace engine {

namespace {

// Stiffness depends on the masses of both bodies as well as the frequency: masses of 6 and 3 act
// together as 2. Zero frequency means no spring.
void Spring(const JointSuspension2D& s, b2Body* a, b2Body* b, float& stiffness, float& damping) {
    stiffness = 0;
    damping = 0;
    if (s.frequency > 0) b2LinearStiffness(stiffness, damping, s.frequency, s.damping_ratio, a, b);
}

}  // namespace

void WheelJoint2D::Fields(FieldVisitor& v) {
    Joint2D::Fields(v);
    v("suspension", suspension_);
    v("use_motor", use_motor_);
    v("motor", motor_);
}

void WheelJoint2D::set_suspension(JointSuspension2D suspension) {
    // One non-finite number rejects the whole setting, and the previous one stays in force.
    if (RefuseUnlessFinite("suspension values",
                           {suspension.damping_ratio, suspension.frequency, suspension.angle})) {
        return;
    }
    suspension_ = suspension;
    SettingsChanged();
}

void WheelJoint2D::set_use_motor(bool use) {
    use_motor_ = use;
    SettingsChanged();
}

void WheelJoint2D::set_motor(JointMotor2D motor) {
    if (RefuseUnlessFinite("motor values", {motor.motor_speed, motor.max_motor_torque})) return;
    motor_ = motor;
    SettingsChanged();
}

float WheelJoint2D::joint_translation() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::joint_speed() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointAngularSpeed() * kRad2Deg : 0.0f;
}

b2Joint* WheelJoint2D::Create(b2World& world, b2Body* own, b2Body* other, Vec2 own_local_anchor,
                              Vec2 other_local_anchor, float own_angle, float /*other_angle*/,
                              bool /*tied_to_world*/) {
    // The chassis (own body) is A: Box2D keeps the suspension axis in A's frame.
    if (!axis_fixed_) {
        // Converts the world angle into the chassis's frame: 90 degrees on a chassis turned by 30
        // gives 60. It is done once, so recreating the joint on a tilted chassis keeps the same
        // axis.
        const float world_angle = suspension_.angle * kDeg2Rad - own_angle;
        local_axis_ = Vec2(std::cos(world_angle), std::sin(world_angle));
        axis_fixed_ = true;
    }
    b2WheelJointDef def;
    def.bodyA = own;
    def.bodyB = other;
    def.localAnchorA = ToB2(own_local_anchor);
    def.localAnchorB = ToB2(other_local_anchor);
    def.localAxisA = ToB2(local_axis_);
    // Contacts stay on for another body that carries no id, whatever enable_collision_ says.
    def.collideConnected = enable_collision_ || other->GetUserData().pointer == 0;
    def.enableMotor = use_motor_;
    def.motorSpeed = motor_.motor_speed * kDeg2Rad;
    def.maxMotorTorque = std::max(motor_.max_motor_torque, 0.0f);
    Spring(suspension_, own, other, def.stiffness, def.damping);
    // Without a spring the axle is rigid rather than loose.
    def.enableLimit = !(suspension_.frequency > 0);
    // Equal limits leave no travel at all; they apply only while the limit is enabled.
    def.lowerTranslation = 0;
    def.upperTranslation = 0;
    return world.CreateJoint(&def);
}

void WheelJoint2D::CaptureTie(b2Joint* joint, b2Body* /*old_other*/, b2Body* /*ground*/) {
    auto* wheel = static_cast<b2WheelJoint*>(joint);
    tie_world_point_ = FromB2(wheel->GetAnchorB());
    tie_own_anchor_ = FromB2(wheel->GetLocalAnchorA());
}

void WheelJoint2D::ApplySettings() {
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    wheel->EnableMotor(use_motor_);
    wheel->SetMotorSpeed(motor_.motor_speed * kDeg2Rad);
    wheel->SetMaxMotorTorque(std::max(motor_.max_motor_torque, 0.0f));
    // The limits are still zero from Create, so switching them on or off is enough.
    wheel->EnableLimit(!(suspension_.frequency > 0));
    Refresh();
}

void WheelJoint2D::Refresh() {
    auto* wheel = static_cast<b2WheelJoint*>(joint_);
    float stiffness = 0;
    float damping = 0;
    // Recomputed from the bodies' present masses, since a change of mass alters the stiffness
    // needed for the same frequency.
    Spring(suspension_, wheel->GetBodyA(), wheel->GetBodyB(), stiffness, damping);
    wheel->SetStiffness(stiffness);
    wheel->SetDamping(damping);
}

}  // namespace engine
