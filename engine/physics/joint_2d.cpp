#include "engine/physics/joint_2d.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/asset_errors.h"
#include "engine/core/game_object.h"
#include "engine/core/json_field_writer.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {

// A world point in a body's frame, from its object's transform (the body origin is the
// object's pivot). Used instead of the Box2D body so that a transform moved since the last step
// counts.
Vec2 LocalOf(const Transform* t, Vec2 world) {
    const Vec3 p = t->position();
    const float angle = PlanarAngle(t->rotation());
    const Vec2 d = world - Vec2(p.x, p.y);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

Vec2 WorldOf(const Transform* t, Vec2 local) {
    const Vec3 w = t->TransformPoint(Vec3(local, 0));
    return {w.x, w.y};
}

// The angle a body will have once it has caught up with its transform (radians, unwrapped).
float TargetAngle(const Rigidbody2D* body, b2Body* b) {
    const float angle = PlanarAngle(body->transform()->rotation());
    return b->GetAngle() + std::remainder(angle - b->GetAngle(), 2.0f * b2_pi);
}

}  // namespace

Joint2D::~Joint2D() {
    if (!world_) return;
    DestroyJoint();
    world_->RemoveJoint(this);
}

void Joint2D::Fields(FieldVisitor& v) {
    v("connected_body", connected_body_);
    v("anchor", anchor_);
    v("connected_anchor", connected_anchor_);
    v("auto_configure_connected_anchor", auto_configure_);
    v("enable_collision", enable_collision_);
}

void Joint2D::Validate(AssetErrors& errors) const {
    if (!game_object()->GetComponent<Rigidbody2D>()) {
        errors.Add("needs a Rigidbody2D on the same object");
    }
}

void Joint2D::OnEnable() {
    world_ = PhysicsWorld::current();
    // The joint is made at the next physics step, once every body it names exists.
    if (world_) world_->AddJoint(this);
}

void Joint2D::OnDisable() {
    if (!world_) return;
    DestroyJoint();
    world_->RemoveJoint(this);
    world_ = nullptr;
}

Rigidbody2D* Joint2D::attached_rigidbody() const {
    return GetComponent<Rigidbody2D>();
}

void Joint2D::set_connected_body(Rigidbody2D* body) {
    connected_body_ = body;
    if (body) tied_ = false;
}

void Joint2D::set_anchor(Vec2 anchor) {
    anchor_ = anchor;
    DestroyJoint();
}

void Joint2D::set_connected_anchor(Vec2 anchor) {
    connected_anchor_ = anchor;
    if (!auto_configure_) DestroyJoint();
}

void Joint2D::set_auto_configure_connected_anchor(bool automatic) {
    auto_configure_ = automatic;
}

void Joint2D::set_enable_collision(bool enable) {
    if (enable == enable_collision_) return;
    enable_collision_ = enable;
    DestroyJoint();
}

void Joint2D::SettingsChanged() {
    if (joint_) ApplySettings();
}

void Joint2D::DestroyJoint() {
    if (joint_ && world_) world_->DestroyJoint(joint_);
    joint_ = nullptr;
    built_own_ = nullptr;
    built_other_ = nullptr;
}

void Joint2D::ForgetWorld() {
    joint_ = nullptr;
    built_own_ = nullptr;
    built_other_ = nullptr;
    world_ = nullptr;
}

void Joint2D::OnJointGoing(b2Joint* joint) {
    if (joint != joint_) return;
    if (!alive()) {
        // The world is tearing down (or this joint is dying): its object may be half gone, so
        // nothing of it is looked at.
        joint_ = nullptr;
        built_own_ = nullptr;
        built_other_ = nullptr;
        return;
    }
    // Box2D is destroying a body of this joint. If it is the connected one, remember where the
    // joint was, to tie the own body to the world there.
    Rigidbody2D* own = attached_rigidbody();
    const bool own_going = !own || own->releasing_;
    if (had_connection_ && !own_going) {
        CaptureTie(joint, built_other_, world_->ground());
        tied_ = true;
        had_connection_ = false;
    }
    joint_ = nullptr;
    built_own_ = nullptr;
    built_other_ = nullptr;
}

void Joint2D::TieToWorld(b2Body* /*own*/, b2Body* ground) {
    CaptureTie(joint_, built_other_, ground);
    tied_ = true;
    had_connection_ = false;
    DestroyJoint();
}

void Joint2D::Sync() {
    if (!world_ || world_->locked()) return;
    Rigidbody2D* own_body = attached_rigidbody();
    b2Body* own = own_body ? own_body->EnsureBody() : nullptr;
    if (!own) {
        if (!own_body && !reported_missing_body_) {
            Log::Error("{}: {} needs a Rigidbody2D on the same object",
                       JsonFieldWriter::NamePath(game_object()), TypeName());
            reported_missing_body_ = true;
        }
        DestroyJoint();
        return;
    }
    b2Body* ground = world_->ground();
    Rigidbody2D* other_body = connected_body_.get();
    b2Body* other = ground;
    if (other_body) {
        other = other_body->EnsureBody();
        if (!other || other == own) {
            DestroyJoint();
            return;
        }
    } else if (had_connection_) {
        // The connected body was cleared (or destroyed): let it go, hold the own body where the
        // joint was.
        if (joint_) {
            TieToWorld(own, ground);
        } else {
            had_connection_ = false;
        }
    }
    if (joint_ && built_own_ == own && built_other_ == other) {
        Refresh();
        return;
    }
    DestroyJoint();
    const Vec2 own_anchor_world = WorldOf(transform(), anchor_);
    Vec2 own_local = LocalOf(own_body->transform(), own_anchor_world);
    Vec2 other_local;
    if (tied_ && !other_body) {
        own_local = tie_own_anchor_;
        other_local = tie_world_point_;
    } else {
        if (auto_configure_) {
            connected_anchor_ =
                other_body ? LocalOf(other_body->transform(), own_anchor_world) : own_anchor_world;
        }
        const Vec2 other_world =
            other_body ? WorldOf(other_body->transform(), connected_anchor_) : connected_anchor_;
        other_local = other_body ? LocalOf(other_body->transform(), other_world) : other_world;
    }
    const float own_angle = TargetAngle(own_body, own);
    const float other_angle = other_body ? TargetAngle(other_body, other) : ground->GetAngle();
    joint_ = Create(world_->box2d(), own, other, own_local, other_local, own_angle, other_angle,
                    tied_ && !other_body);
    if (!joint_) return;
    joint_->GetUserData().pointer = static_cast<uintptr_t>(id());
    built_own_ = own;
    built_other_ = other;
    had_connection_ = other_body != nullptr;
}

bool Joint2D::RefuseUnlessFinite(const char* what, std::initializer_list<float> values) const {
    for (float v : values) {
        if (!std::isfinite(v)) {
            Log::Error("{}: {}: refused {} that are not finite",
                       game_object() ? JsonFieldWriter::NamePath(game_object()) : std::string("?"),
                       TypeName(), what);
            return true;
        }
    }
    return false;
}

}  // namespace engine
