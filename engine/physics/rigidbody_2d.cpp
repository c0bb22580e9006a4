/*
 * Keeps one Box2D body in agreement with an object's settings and transform. Settings are stored
 * in fields first and forwarded when a body exists, so EnsureBody can build one from them at any
 * later time, and ReleaseBody takes it apart again. In a step, PushTransform carries a transform
 * change into the body, PrepareMove, ApplyMoveVelocity and FinishMove turn requested moves into
 * temporary velocities, and ShouldWriteBack and WriteTransform bring the pose back. EndStep must
 * come last, because it clears the flags the others read. A non-null body_ implies a non-null
 * world_, while world_ may be set with no body.
 */
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

bool Has(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// Nearest equivalent of `target` to `current` (angles in radians), so that a body that has
// turned several times keeps counting.
float Unwrapped(float current, float target) {
    // The remainder lies within half a turn either way. From 350 degrees to a target of 10, the
    // difference of -340 becomes 20 and the result is 370, not a swing back.
    return current + std::remainder(target - current, 2.0f * b2_pi);
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // ForgetWorld and an earlier ReleaseBody both leave body_ null, so the body is not destroyed
    // twice. Colliders are detached but not handed to another owner here.
    if (body_ && world_) ReleaseBody(false);
}

void Rigidbody2D::Fields(FieldVisitor& v) {
    v("body_type", body_type_);
    v("simulated", simulated_);
    v("use_auto_mass", use_auto_mass_);
    v("mass", mass_);
    v("linear_drag", linear_drag_);
    v("angular_drag", angular_drag_);
    v("gravity_scale", gravity_scale_);
    v("bullet", bullet_);
    v("sleep_mode", sleep_mode_);
    v("constraints", constraints_);
    // The flag has no storage of its own; it is a view of one bit in constraints_. It is visited
    // after the constraints, so its value wins for that bit: constraints of 7 with a false flag
    // end up as 3.
    bool fixed = fixed_rotation();
    v("fixed_rotation", fixed);
    constraints_ = fixed ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                         : constraints_ & ~RigidbodyConstraints2D::FreezeRotation;
}

// ---------------------------------------------------------------- lifecycle

void Rigidbody2D::OnEnable() {
    // EnsureBody returns an existing body untouched, so one that OnDisable switched off needs
    // UpdateEnabled to come back.
    if (!EnsureBody()) return;
    UpdateEnabled();
    // Colliders below that belonged to an ancestor's body (or to the static world) move here:
    // a piece breaking off a vehicle gets this body at run time.
    b2Body* previous = nullptr;
    for (Collider2D* c : game_object()->GetComponentsInChildren<Collider2D>()) {
        if (!c->registered_ || c->rigidbody_ == this || c->FindOwner() != this) continue;
        // The old host is noted before Rebuild moves the collider away from it. Only the first
        // dynamic host found counts.
        if (!previous && c->host_ && c->host_->GetType() == b2_dynamicBody) previous = c->host_;
        c->Rebuild();
    }
    // The piece keeps moving the way it moved as part of the old body.
    if (previous && !velocity_set_ && body_->GetType() == b2_dynamicBody) {
        // Takes the old body's velocity at the new centre, spin included: a centre 3 units to the
        // right of an old body turning in place at 2 radians per second starts with (0, 6). This
        // follows the loop because the centre depends on the shapes that have just moved here. A
        // velocity set by code takes precedence.
        body_->SetLinearVelocity(
            previous->GetLinearVelocityFromWorldPoint(body_->GetWorldCenter()));
        body_->SetAngularVelocity(previous->GetAngularVelocity());
    }
}

void Rigidbody2D::OnDisable() {
    // The body is only switched off, not destroyed, so its pose and velocity survive until it is
    // enabled again.
    UpdateEnabled();
}

void Rigidbody2D::OnDestroy() {
    ReleaseBody(true);
}

// Null means that no body can exist now: the object is inactive or going away, there is no world,
// or the world is locked in the middle of a step, when Box2D cannot create bodies. Nothing is
// lost, since the fields stay as they are and a later call tries again.
b2Body* Rigidbody2D::EnsureBody() {
    if (body_) return body_;
    if (releasing_ || !alive() || !game_object()->active_in_hierarchy()) return nullptr;
    world_ = PhysicsWorld::current();
    if (!world_ || world_->locked()) return nullptr;
    Vec2 position;
    float angle = 0;
    ReadTransform(position, angle);
    b2BodyDef def;
    def.type = ToB2(body_type_);
    def.position = ToB2(position);
    def.angle = angle;
    def.linearVelocity = ToB2(pending_velocity_);
    def.angularVelocity = pending_angular_velocity_;
    def.linearDamping = linear_drag_;
    def.angularDamping = angular_drag_;
    def.gravityScale = gravity_scale_;
    def.bullet = bullet_;
    def.fixedRotation = Has(constraints_, RigidbodyConstraints2D::FreezeRotation);
    def.allowSleep = sleep_mode_ != RigidbodySleepMode2D::NeverSleep;
    def.awake = sleep_mode_ != RigidbodySleepMode2D::StartAsleep;
    def.enabled = simulated_ && is_active_and_enabled();
    def.userData.pointer = static_cast<uintptr_t>(id());
    body_ = world_->box2d().CreateBody(&def);
    // The body has just been placed from the transform, so the two agree. Without this,
    // ShouldWriteBack would take a sleeping new body for one whose transform has changed.
    synced_version_ = transform()->world_version();
    world_->AddBody(this);
    // Mass comes before constraints because the position lock is pinned at the centre of mass.
    ApplyMass();
    ApplyConstraints();
    return body_;
}

void Rigidbody2D::ReleaseBody(bool rehome) {
    // Set before the early return so that even an object without a body refuses to make one from
    // now on. It also stops Detach from recomputing the mass of a body about to be destroyed.
    releasing_ = true;
    if (!body_ || !world_) return;
    // A copy, because Detach erases from colliders_ and the list is needed again for rehoming once
    // the body is gone.
    const std::vector<Collider2D*> colliders = colliders_;
    for (Collider2D* c : colliders) c->Detach();
    if (lock_joint_) {
        world_->DestroyJoint(lock_joint_);
        lock_joint_ = nullptr;
    }
    world_->RemoveBody(this);
    // Joints on this body go with it (Box2D says goodbye to each).
    world_->DestroyBody(body_);
    // Cleared before rehoming so that nothing reached from Attach can use the destroyed body.
    body_ = nullptr;
    if (rehome) {
        for (Collider2D* c : colliders) {
            if (c->alive() && c->registered_) c->Attach();
        }
    }
}

// Unlike ReleaseBody this leaves releasing_ alone, so EnsureBody can build a new body from the
// stored fields in a later world.
void Rigidbody2D::ForgetWorld() {
    body_ = nullptr;
    lock_joint_ = nullptr;
    world_ = nullptr;
    colliders_.clear();
}

void Rigidbody2D::Attach(Collider2D* collider) {
    // Kept sorted by id, so the order does not depend on when colliders arrived. With ids 3, 7 and
    // 9, an 8 goes in before the 9, while adding the 7 again changes nothing.
    auto it = std::lower_bound(
        colliders_.begin(), colliders_.end(), collider,
        [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
    if (it == colliders_.end() || *it != collider) colliders_.insert(it, collider);
    ApplyMass();
    // The two low bits are the position freezes. A new shape can shift the centre of mass, so the
    // lock joint has to be pinned again at the new one.
    if (static_cast<int>(constraints_) & 3) ApplyConstraints();
}

void Rigidbody2D::Detach(Collider2D* collider) {
    std::erase(colliders_, collider);
    if (releasing_) return;
    ApplyMass();
    if (static_cast<int>(constraints_) & 3) ApplyConstraints();
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes each time; otherwise a second call would scale an inertia that
    // had already been scaled.
    body_->ResetMassData();
    if (use_auto_mass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Box2D replaces a mass of zero or less with 1, so a tiny positive floor keeps such a body
    // light.
    const float mass = std::max(mass_, 1e-4f);
    // Scale the rotational inertia with the mass, about the same centre.
    const float c2 = b2Dot(md.center, md.center);
    // Box2D reports inertia about the body's origin, so the part due to the centre's offset is
    // taken out, the rest scaled, and the offset part added back for the new mass. Shapes of mass
    // 2 with their centre 1 unit out and an inertia of 5 have 3 about the centre; for a mass of 4
    // that doubles to 6, and 6 + 4 gives 10.
    const float inertia_at_center = std::max(md.I - md.mass * c2, 0.0f);
    const float k = md.mass > 0 ? mass / md.mass : 0.0f;
    md.mass = mass;
    md.I = inertia_at_center * k + mass * c2;
    // Box2D aborts on a non-positive inertia about the centre; a body with no area gets none.
    if (!(md.I - mass * c2 > 0.0f)) md.I = 0;
    body_->SetMassData(&md);
}

// Can be called repeatedly: the lock joint is dropped and built anew each time. Call it after
// anything that changes the body's type, its place or its centre of mass.
void Rigidbody2D::ApplyConstraints() {
    if (!body_ || !world_) return;
    const bool freeze_rotation = Has(constraints_, RigidbodyConstraints2D::FreezeRotation);
    if (body_->IsFixedRotation() != freeze_rotation) {
        // SetFixedRotation recomputes the mass from the shapes, which drops the mass override, so
        // ApplyMass has to run again.
        body_->SetFixedRotation(freeze_rotation);
        ApplyMass();
    }
    // A fixed rotation only takes the inertia away: a set angular velocity would still turn it.
    if (freeze_rotation) body_->SetAngularVelocity(0);
    if (lock_joint_) {
        world_->DestroyJoint(lock_joint_);
        lock_joint_ = nullptr;
    }
    const int lock = static_cast<int>(constraints_) & 3;
    // Only a dynamic body can be held by a joint; static and kinematic ones do not respond to
    // joint forces.
    if (lock == 0 || body_->GetType() != b2_dynamicBody || world_->locked()) return;
    // Box2D 2.4 has no axis lock: pin the centre to the world with a joint. Both joints must
    // let the body collide with the static world, which lives on the same ground body.
    b2Body* ground = world_->ground();
    const b2Vec2 center = body_->GetWorldCenter();
    if (lock == 3) {
        // Holds the centre in place but leaves turning free; FreezeRotation is handled separately
        // above.
        b2RevoluteJointDef def;
        def.Initialize(ground, body_, center);
        def.collideConnected = true;
        def.userData.pointer = static_cast<uintptr_t>(id());
        lock_joint_ = world_->box2d().CreateJoint(&def);
    } else {
        // A wheel joint with no spring slides freely along its axis and lets the body turn.
        b2WheelJointDef def;
        // The axis is the direction that stays free: with only X frozen (lock is 1) the body
        // slides along (0, 1).
        const b2Vec2 axis = lock == 1 ? b2Vec2(0, 1) : b2Vec2(1, 0);
        def.Initialize(ground, body_, center, axis);
        def.stiffness = 0;
        def.damping = 0;
        def.collideConnected = true;
        def.userData.pointer = static_cast<uintptr_t>(id());
        lock_joint_ = world_->box2d().CreateJoint(&def);
    }
}

void Rigidbody2D::UpdateEnabled() {
    if (!body_ || !world_ || world_->locked()) return;
    // The object's state, the simulated flag and the release flag must all agree before the body
    // takes part in the simulation.
    const bool enabled = simulated_ && !releasing_ && is_active_and_enabled();
    if (body_->IsEnabled() != enabled) body_->SetEnabled(enabled);
}

// ---------------------------------------------------------------- transform sync

void Rigidbody2D::ReadTransform(Vec2& position, float& angle) const {
    const Transform* t = transform();
    const Vec3 p = t->position();
    position = Vec2(p.x, p.y);
    angle = PlanarAngle(t->rotation());
    // A transform cannot hold whole turns, so they are taken from the body: with the body at 370
    // degrees, a transform reading of 10 becomes 370.
    if (body_) angle = Unwrapped(body_->GetAngle(), angle);
}

// Needs a body; ShouldWriteBack returns false without one.
void Rigidbody2D::WriteTransform() {
    Transform* t = transform();
    const Vec3 old_position = t->position();
    const Quat old_rotation = t->rotation();
    const b2Vec2 p = body_->GetPosition();
    // Only the difference from the transform's present angle is applied. A body at 725 degrees
    // over an unturned object gives a turn of 5 once whole turns are removed.
    const float turn = body_->GetAngle() - PlanarAngle(old_rotation);
    // Turn about the view axis only, so that any tilt about x or y the object has stays.
    const Quat rotation =
        glm::angleAxis(std::remainder(turn, 2.0f * b2_pi), Vec3(0, 0, 1)) * old_rotation;
    t->SetPositionAndRotation(Vec3(p.x, p.y, old_position.z), rotation);
    // Records the version made by this write, so that it is not mistaken for a later change by
    // other code.
    synced_version_ = t->world_version();
}

void Rigidbody2D::PushTransform(float /*dt*/, float teleport_distance) {
    moved_by_code_ = true;
    if (!body_) return;
    Vec2 position;
    float angle = 0;
    ReadTransform(position, angle);
    // A scale change of the object reshapes every collider on the body, whichever way the body
    // then follows its transform.
    const std::vector<Collider2D*> colliders = colliders_;
    // Runs over a copy because colliders_ changes whenever a collider detaches or attaches.
    for (Collider2D* c : colliders) {
        if (c->transform()->lossy_scale() != c->baked_scale_) c->Rebuild();
    }
    // Only the distance decides between sweep and jump: with a limit of 5, a platform moved by 0.5
    // is swept there and one moved by 20 jumps.
    if (body_->GetType() == b2_kinematicBody && body_->IsEnabled() &&
        glm::length(position - FromB2(body_->GetPosition())) <= teleport_distance) {
        // A kinematic body follows its transform by velocity, so that it carries and pushes.
        transform_move_ = true;
        // Shares its target with MovePosition, so a transform change replaces a position requested
        // earlier for the same step.
        move_target_ = position;
        rotation_target_ = angle;
        return;
    }
    body_->SetTransform(ToB2(position), angle);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    // The lock joint is still pinned at the old place and would pull the body back.
    if (static_cast<int>(constraints_) & 3) ApplyConstraints();
}

// Returns true when the body has a move to carry out, after saving the velocities that FinishMove
// restores. Requests on a disabled or static body are dropped, not kept for later.
bool Rigidbody2D::PrepareMove(float /*dt*/) {
    moving_ = false;
    if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) {
        transform_move_ = move_position_ = move_rotation_ = false;
        return false;
    }
    if (!transform_move_ && !move_position_ && !move_rotation_) return false;
    if (move_rotation_ && !transform_move_) {
        // Unwrapped here rather than in MoveRotation, because the body may have turned since. At
        // 720 degrees, a request for 90 becomes 810 instead of unwinding two turns. A transform
        // move was already unwrapped by ReadTransform.
        rotation_target_ = Unwrapped(body_->GetAngle(), rotation_target_);
    }
    saved_velocity_ = FromB2(body_->GetLinearVelocity());
    saved_angular_velocity_ = body_->GetAngularVelocity();
    body_->SetAwake(true);
    moving_ = true;
    return true;
}

void Rigidbody2D::ApplyMoveVelocity(float remaining) {
    if (!moving_ || remaining <= 0) return;
    // Recomputed before every sub-step: joints and contacts change the velocity in between,
    // and the body must still arrive at the end of the step.
    if (transform_move_ || move_position_) {
        // Distance left over time left: 1 unit with 0.02 seconds remaining needs 50 units per
        // second. If contacts leave 0.6 units with 0.01 seconds to go, the next call raises it to
        // 60.
        body_->SetLinearVelocity(ToB2((move_target_ - FromB2(body_->GetPosition())) / remaining));
    }
    if ((transform_move_ || move_rotation_) && !body_->IsFixedRotation()) {
        body_->SetAngularVelocity((rotation_target_ - body_->GetAngle()) / remaining);
    }
}

// Must run before EndStep, which clears the flags that tell which velocity was borrowed for the
// move.
void Rigidbody2D::FinishMove() {
    if (!moving_) return;
    if (transform_move_ || move_position_) body_->SetLinearVelocity(ToB2(saved_velocity_));
    if (transform_move_ || move_rotation_) body_->SetAngularVelocity(saved_angular_velocity_);
    moving_ = false;
}

void Rigidbody2D::EndStep() {
    transform_move_ = false;
    move_position_ = false;
    move_rotation_ = false;
    moved_by_code_ = false;
    pending_force_ = 0;
}

bool Rigidbody2D::ShouldWriteBack() const {
    if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return false;
    // The transform already is where the body went.
    if (transform_move_) return false;
    if (body_->GetType() == b2_dynamicBody) {
        // A body owns its pose: one asleep under a moving body is put back where it sleeps.
        // (Nothing but the write-back of an ancestor changes a transform within the step.)
        return awake_at_step_ || body_->IsAwake() ||
               transform()->world_version() != synced_version_;
    }
    if (!awake_at_step_ && !body_->IsAwake()) return false;
    const b2Vec2 v = body_->GetLinearVelocity();
    // A body at rest leaves its transform alone. The move flags are tested as well because
    // FinishMove may have restored a velocity of zero to a body that did move.
    return move_position_ || move_rotation_ || v.x != 0 || v.y != 0 ||
           body_->GetAngularVelocity() != 0;
}

// ---------------------------------------------------------------- properties

void Rigidbody2D::set_body_type(RigidbodyType2D type) {
    if (type == body_type_) return;
    body_type_ = type;
    if (!body_ || world_->locked()) return;
    // SetType recomputes the mass from the shapes, so the override is applied again.
    // ApplyConstraints then removes the lock joint or builds it, depending on whether the new type
    // is dynamic.
    body_->SetType(ToB2(type));
    ApplyMass();
    ApplyConstraints();
}

void Rigidbody2D::set_is_kinematic(bool kinematic) {
    set_body_type(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::set_simulated(bool simulated) {
    simulated_ = simulated;
    UpdateEnabled();
}

float Rigidbody2D::mass() const {
    // The automatic mass is known only to the body; before there is one, the stored value is
    // returned.
    if (use_auto_mass_ && body_) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::set_mass(float mass) {
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::set_use_auto_mass(bool automatic) {
    use_auto_mass_ = automatic;
    ApplyMass();
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : pending_velocity_;
}

void Rigidbody2D::set_velocity(Vec2 velocity) {
    // Tells OnEnable to keep this velocity instead of inheriting one from the body its colliders
    // came from.
    velocity_set_ = true;
    pending_velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angular_velocity() const {
    return (body_ ? body_->GetAngularVelocity() : pending_angular_velocity_) * kRad2Deg;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
    velocity_set_ = true;
    // Box2D's fixed rotation only takes the inertia away: a set spin would still turn it.
    if (fixed_rotation()) degrees_per_second = 0;
    // Stored in radians, as Box2D expects, while callers see degrees.
    pending_angular_velocity_ = degrees_per_second * kDeg2Rad;
    if (body_) body_->SetAngularVelocity(pending_angular_velocity_);
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * kRad2Deg;
    return PlanarAngle(transform()->rotation()) * kRad2Deg;
}

void Rigidbody2D::set_rotation(float degrees) {
    Transform* t = transform();
    const Quat q = t->rotation();
    const float turn = degrees * kDeg2Rad - PlanarAngle(q);
    t->set_rotation(glm::angleAxis(turn, Vec3(0, 0, 1)) * q);
    if (!body_) return;
    // The body receives the angle as given, so 720 reads back as 720, though the transform can
    // hold only the orientation.
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    body_->SetAwake(true);
    synced_version_ = t->world_version();
}

Vec2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    const Vec3 p = transform()->position();
    return {p.x, p.y};
}

void Rigidbody2D::set_position(Vec2 position) {
    Transform* t = transform();
    t->set_position(Vec3(position, t->position().z));
    if (!body_) return;
    body_->SetTransform(ToB2(position), body_->GetAngle());
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    synced_version_ = t->world_version();
    if (static_cast<int>(constraints_) & 3) ApplyConstraints();
}

Vec2 Rigidbody2D::world_center_of_mass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : position();
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 world_point) const {
    // Zero without a body, even when a velocity is waiting to be applied.
    return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(world_point))) : Vec2(0);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Forces are not kept for later: without a body the push is dropped, unlike a velocity.
    if (!body_) return;
    // wake = true: a sleeping body would drop the force otherwise.
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body_->ApplyForceToCenter(ToB2(force), true);
        // Adds magnitudes, not vectors, so opposite pushes of 3 count as 6 and the sum never
        // understates the net force. Impulses are left out because they have already changed the
        // velocity.
        pending_force_ += glm::length(force);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 world_point, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(ToB2(force), ToB2(world_point), true);
    } else {
        body_->ApplyForce(ToB2(force), ToB2(world_point), true);
        pending_force_ += glm::length(force);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
    } else {
        body_->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::MovePosition(Vec2 position) {
    // Only records the request; PrepareMove picks it up in the step, and a second call before then
    // replaces the first.
    move_position_ = true;
    move_target_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    move_rotation_ = true;
    rotation_target_ = degrees * kDeg2Rad;
}

void Rigidbody2D::set_constraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints;
    ApplyConstraints();
}

bool Rigidbody2D::fixed_rotation() const {
    return Has(constraints_, RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::set_fixed_rotation(bool fixed) {
    // The position bits are kept: clearing the flag on FreezeAll (7) leaves FreezePosition (3).
    set_constraints(fixed ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::set_gravity_scale(float scale) {
    gravity_scale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::set_bullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::set_linear_drag(float drag) {
    linear_drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::set_angular_drag(float drag) {
    angular_drag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::set_sleep_mode(RigidbodySleepMode2D mode) {
    sleep_mode_ = mode;
    // StartAsleep matters only when the body is created; choosing it later allows sleep but does
    // not cause it. Disallowing sleep also wakes the body.
    if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

bool Rigidbody2D::IsAwake() const {
    // False without a body, so IsSleeping is true then.
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Putting a body to sleep in Box2D also zeroes its velocities and discards forces already
    // added.
    if (body_) body_->SetAwake(false);
}

std::vector<Collider2D*> Rigidbody2D::attached_colliders() const {
    return colliders_;
}

}  // namespace engine
