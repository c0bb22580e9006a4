/*
 * Pushes a vehicle forward, notices its first hard contact and breaks it into flying pieces.
 * Contacts and triggers go to Examine, which latches `impact_completed` at once and raises
 * `impacted` after a short delay. That flag is only a report: the break-up starts when the pairing
 * calls Impact or ImpactByStopImmediate, and both run impactHandle immediately and `impact`, the
 * scatter, later. Eject is the other ending and leaves the vehicle frozen. The delayed calls count
 * real time, so the slow motion of a crash does not stretch them, whereas the pushes follow game
 * time.
 */
#include "game/hazards/vehicle.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/assets.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/wheel_joint_2d.h"
#include "engine/tween/tween.h"
#include "game/data/tag_define.h"
#include "game/hazards/vehicle_part.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

// Speed (units per second) below which a vehicle counts as stopped dead 0.1 s after a contact.
constexpr float kStopSpeed = 10;
// Real seconds between the first qualifying contact and the decision on the kind of break-up.
constexpr float kImpactDecisionDelay = 0.1f;
// Real seconds until the rotation lock is lifted, counted from a push here and from a contact
// below.
constexpr float kFreezeAfterPush = 1.5f;
constexpr float kFreezeAfterContact = 0.5f;
// Real seconds between the start of the break-up and the moment the pieces fly; a vehicle stopped
// dead scatters sooner.
constexpr float kScatterDelay = 0.5f;
constexpr float kScatterDelayStopImmediate = 0.2f;
constexpr float kDeadParLife = 5;
// The push sequence: one push at once, then 70 smaller ones 0.1 s of game time apart.
constexpr int kPushSteps = 70;
// With 70 steps a full sequence lasts 7 s of game time.
constexpr float kPushInterval = 0.1f;
constexpr float kPushWheelSpin = 200;
constexpr float kContactWheelSpin = 200;
// Wheel turn per second for each unit of horizontal speed: at speed 5 the rate is 500, which makes
// 10 in a frame of 0.02 s.
constexpr float kWheelSpinPerSpeed = 100;

// Ground, the figure, other vehicles and wind zones never crash a vehicle. (The camera's
// zoom-out zones sit on the camera_zone layer, which vehicles do not meet at all.)
bool NeverCrashesOn(const engine::GameObject* other) {
    // This is a list of exceptions: an object with any other tag, or with none, counts as an
    // obstacle.
    static const std::array<const char*, 4> kHarmless = {kTagGround, kTagBone, kTagVehicle,
                                                         kTagWind};
    return std::any_of(kHarmless.begin(), kHarmless.end(),
                       [other](const char* tag) { return other->CompareTag(tag); });
}

engine::Vec2 Planar(const engine::Vec3& v) {
    return {v.x, v.y};
}

// Where loose run objects go: the controller's run container, or the scene root without one.
engine::Transform* RunContainer() {
    UIController* controller = UIController::instace.get();
    return controller ? controller->pool.get() : nullptr;
}

}  // namespace

void Vehicle::Fields(engine::FieldVisitor& v) {
    v("par_break_part", par_break_part);
    v("break_force", break_force);
    v("impact_par", impact_par);
    v("dead_par", dead_par);
    v("deactive_after_impact", deactive_after_impact);
    v("flame", flame);
}

void Vehicle::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("impacted", impacted);
    v("stop_immedate", stop_immedate);
    v("impact_pos", impact_pos);
    v("impact_completed", impact_completed);
    v("is_home_intro", is_home_intro);
    v("is_launched", is_launched_);
}

void Vehicle::Validate(engine::AssetErrors& errors) const {
    if (!GetComponent<engine::Rigidbody2D>()) {
        errors.AddField("myrig", "a vehicle needs a Rigidbody2D on its root");
    }
    if (!GetComponent<engine::Collider2D>()) {
        errors.AddField("col", "a vehicle needs a collider on its root");
    }
    if (!par_break_part) errors.AddField("par_break_part", "no spark effect for the loose pieces");
    // Other vehicles recognise this one by its tag in NeverCrashesOn; with a different tag,
    // touching it would crash them.
    if (!CompareTag(kTagVehicle)) {
        errors.AddField("tag", "the vehicle root must be tagged \"vehicle\", found \"" +
                                   game_object()->tag() + "\"");
    }
    // Empty entries are reported with their index, such as `deactive_after_impact[2]`; at run time
    // impactHandle merely skips them.
    for (std::size_t i = 0; i < deactive_after_impact.size(); ++i) {
        if (!deactive_after_impact[i]) {
            errors.AddField("deactive_after_impact[" + std::to_string(i) + "]", "not set");
        }
    }
}

void Vehicle::Awake() {
    myrig_ = GetComponent<engine::Rigidbody2D>();
    col_ = GetComponent<engine::Collider2D>();
    wheels_.clear();
    // Only direct children whose name contains "wheel" in lower case are spun; a wheel nested
    // deeper is not found.
    for (engine::Transform* child : transform()->children()) {
        if (child->game_object()->name().find("wheel") != std::string::npos)
            wheels_.push_back(child);
    }
    if (flame) flame->SetActive(false);
}

void Vehicle::Update() {
    // Until the first AddVelocity the wheels are not turned from here and the flame stays as Awake
    // left it, off.
    if (!is_launched_) return;
    engine::Rigidbody2D* rig = myrig_.get();
    if (!rig) return;
    // The halving happens once per frame whatever the frame's length: a speed of 8 drops to 4, 2
    // and 1 in three frames.
    if (is_home_intro && impact_completed) {
        // The demo's vehicle brakes to a stop where it crashed.
        rig->set_velocity(rig->velocity() * 0.5f);
        rig->set_angular_velocity(rig->angular_velocity() * 0.5f);
    }
    // Uses the signed world x speed, so a vehicle rolling backwards turns its wheels the other
    // way.
    ActiveWheels(rig->velocity().x * kWheelSpinPerSpeed);
    // Finished sequences go first, so that a non-empty `pushes_` means a push is still running;
    // the flame test below relies on that.
    std::erase_if(pushes_, [](const engine::SequenceHandle& h) { return !h.running(); });
    if (flame) {
        const bool show = !pushes_.empty() && !impact_completed && !ejected_;
        if (flame->active_self() != show) flame->SetActive(show);
    }
}

// The wheel spin and the unlocking happen on any contact, the ground included; only the search for
// a crash ends with the first obstacle.
void Vehicle::OnCollisionEnter2D(const engine::Collision2D& collision) {
    ActiveWheels(kContactWheelSpin);
    UnfreezeLater(kFreezeAfterContact);
    if (!impact_completed && collision.collider) Examine(collision.collider->game_object());
}

// Obstacles that are triggers crash the vehicle as well, but touching one neither spins the wheels
// nor lifts the rotation lock.
void Vehicle::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!impact_completed && other) Examine(other->game_object());
}

// Launches or boosts the vehicle with its rotation locked for the first moments. One call with 100
// adds 100 at once and then 70 times 10, so 800 in all if nothing slows the body. Calls do not
// replace each other: each adds a sequence of its own.
void Vehicle::AddVelocity(float forceX) {
    is_launched_ = true;
    if (engine::Rigidbody2D* rig = myrig_.get()) {
        rig->set_constraints(engine::RigidbodyConstraints2D::FreezeRotation);
    }
    UnfreezeLater(kFreezeAfterPush);
    // After an eject no new push may start, or the abandoned vehicle's flame and velocity would
    // come back.
    if (ejected_) return;
    pushes_.push_back(StartSequence(IEAddVelocity(forceX)));
}

engine::Sequence Vehicle::IEAddVelocity(float forceX) {
    Push(forceX);
    for (int i = 0; i < kPushSteps; ++i) {
        co_await engine::WaitSeconds(kPushInterval);
        Push(forceX / 10);
    }
}

void Vehicle::Push(float amount) {
    if (engine::Rigidbody2D* rig = myrig_.get()) {
        // The right axis is read at every push, so the later pushes of a sequence follow the
        // vehicle as it tilts.
        rig->set_velocity(rig->velocity() + Planar(transform()->right()) * amount);
    }
    ActiveWheels(kPushWheelSpin);
}

// Pending timers are independent, and the earliest one frees the body: a contact 0.2 s after a
// push unlocks rotation at 0.7 s instead of 1.5 s. The callback holds a ref to the body and tests
// it, since the body may be gone by then.
void Vehicle::UnfreezeLater(float seconds) {
    engine::Ref<engine::Rigidbody2D> rig = myrig_;
    engine::DelayedCall(
        seconds,
        [rig] {
            if (rig) rig->set_constraints(engine::RigidbodyConstraints2D::None);
        },
        engine::TimeKind::Real, this);
}

// Adds one frame's worth of turn, so several calls within a frame add up. The sign is flipped
// because a wheel rolling to the right turns clockwise, which lowers its z angle: 200 over 0.02 s
// gives -4.
void Vehicle::ActiveWheels(float speed) {
    const float turn = -speed * engine::Time::delta_time();
    for (const auto& wheel : wheels_) {
        if (!wheel) continue;
        // A wheel with a body of its own is turned by physics; spin its picture instead, so the
        // body is never dragged round by its transform.
        engine::Transform* spun = wheel.get();
        if (wheel->GetComponent<engine::Rigidbody2D>()) {
            // The first child is taken as the picture; a wheel with a body but no child is left to
            // physics alone.
            spun = wheel->child_count() > 0 ? wheel->GetChild(0) : nullptr;
            if (!spun) continue;
        }
        engine::Vec3 euler = spun->local_euler_angles();
        euler.z += turn;
        spun->set_local_euler_angles(euler);
    }
}

void Vehicle::AddAngularVelocity(float angular) {
    if (engine::Rigidbody2D* rig = myrig_.get()) rig->set_angular_velocity(angular);
}

void Vehicle::BtnStart() {}

// Raising `impacted` is what StickVehicle::Update waits for, so this call hands the crash over to
// the pairing.
void Vehicle::SetImpactData(engine::Vec3 impactPos) {
    impacted = true;
    impact_pos = impactPos;
}

// Covers the colliders on direct children only. The root's own collider is not among them;
// impactHandle switches that one off.
void Vehicle::IgnoreCollision(engine::Collider2D* col) {
    if (!col) return;
    for (engine::Transform* child : transform()->children()) {
        for (engine::Collider2D* own : child->game_object()->GetComponents<engine::Collider2D>()) {
            engine::Physics2D::IgnoreCollision(own, col);
        }
    }
}

// Decides whether a touched object crashes the vehicle and, a moment later, how. `other` must not
// be null; both callers pass the object of a collider they have tested.
void Vehicle::Examine(engine::GameObject* other) {
    if (NeverCrashesOn(other)) return;
    engine::Log::Debug("{}", other->name());
    // Set before the delay, so a second contact within that time cannot start another decision.
    impact_completed = true;
    engine::Ref<engine::GameObject> obstacle = other;
    engine::Ref<engine::Collider2D> obstacle_col = other->GetComponent<engine::Collider2D>();
    // Kept in case the obstacle is gone by the time the crash is decided.
    const engine::Vec3 seen_at = other->transform()->position();
    engine::Ref<Vehicle> self = this;
    engine::DelayedCall(
        kImpactDecisionDelay,
        [self, obstacle, obstacle_col, seen_at] {
            if (!self) return;
            self->SetImpactData(obstacle ? obstacle->transform()->position() : seen_at);
            engine::Rigidbody2D* rig = self->myrig_.get();
            // Speed is read after the delay, when physics has answered the contact: 4 means the
            // obstacle stopped the vehicle, 25 means it carried on. A missing body counts as speed
            // 0 and so as stopped.
            const float speed = rig ? glm::length(rig->velocity()) : 0.0f;
            const bool stopped = speed < kStopSpeed;
            engine::Log::Debug("stop immediate: {}", stopped ? "True" : "False");
            if (stopped) {
                // `impacted` is already up at this point, but both flags change within one
                // callback, so the pairing sees them together when it chooses the kind of
                // break-up.
                self->stop_immedate = true;
                // The pieces pass through what stopped the vehicle and follow the rider.
                if (obstacle_col) self->IgnoreCollision(obstacle_col.get());
            }
        },
        engine::TimeKind::Real, this);
}

// The ordinary break-up: the vehicle comes apart now and its pieces fly away from `attackPos`
// after the delay.
void Vehicle::Impact(engine::Vec3 attackPos) {
    impactHandle(attackPos);
    engine::Ref<Vehicle> self = this;
    engine::DelayedCall(
        kScatterDelay,
        [self, attackPos] {
            if (self) self->impact(attackPos, 1);
        },
        engine::TimeKind::Real, this);
}

// The break-up of a vehicle stopped dead. The factor -1 sends the pieces towards the target
// instead of away from it, and the target's position is read when they fly, so they head for where
// the rider is by then. If the target has gone, or was null from the start, the position taken
// here is used.
void Vehicle::ImpactByStopImmediate(engine::Transform* attackPos) {
    const engine::Vec3 start = attackPos ? attackPos->position() : transform()->position();
    impactHandle(start);
    engine::Ref<Vehicle> self = this;
    engine::Ref<engine::Transform> target = attackPos;
    engine::DelayedCall(
        kScatterDelayStopImmediate,
        [self, target, start] {
            if (self) self->impact(target ? target->position() : start, -1);
        },
        engine::TimeKind::Real, this);
    // Counted from the crash and not from the scatter, so `dead_par` goes off 4.8 s after the
    // pieces fly.
    engine::DelayedCall(
        kDeadParLife,
        [self] {
            if (self && self->dead_par) self->dead_par->SetActive(false);
        },
        engine::TimeKind::Real, this);
}

// The first stage of both break-ups: shows the effects, cuts the root's joints and gives the loose
// pieces their bodies. The pieces get their velocity only in `impact`.
void Vehicle::impactHandle(engine::Vec3 attackPos) {
    // Also needed when the rider crashed and the vehicle touched nothing: it keeps later contacts
    // of the wreck from being examined as a new crash.
    impact_completed = true;
    if (col_) col_->set_enabled(false);
    if (impact_par) {
        impact_par->SetActive(true);
        // Taken out of the vehicle so that the effect stays at the impact point and does not move
        // with the wreck.
        impact_par->transform()->SetParent(RunContainer(), true);
        impact_par->transform()->set_position(attackPos);
    }
    if (dead_par) dead_par->SetActive(true);
    EjectStickman();
    // Hidden before the search below, so that their colliders do not become loose pieces.
    for (const auto& hidden : deactive_after_impact) {
        if (hidden) hidden->SetActive(false);
    }
    // Every body-less collider still showing becomes a loose piece of its own.
    std::vector<engine::GameObject*> pieces;
    for (engine::Collider2D* c : game_object()->GetComponentsInChildren<engine::Collider2D>()) {
        engine::GameObject* piece = c->game_object();
        // Skips the root and any wheel with a body of its own; these get no VehiclePart and
        // therefore make no sparks.
        if (piece->GetComponent<engine::Rigidbody2D>()) continue;
        // An object with two colliders turns up twice in the search but must receive only one
        // body.
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(piece);
    }
    for (engine::GameObject* piece : pieces) {
        // The body has to exist before Setup runs, because Setup looks it up on the piece.
        piece->AddComponent<engine::Rigidbody2D>();
        piece->AddComponent<VehiclePart>()->Setup(is_home_intro, par_break_part);
    }
    if (Stickman* rider = Stickman::instance.get()) rider->break_vehicle += 1;
    SoundControl* sound = SoundControl::instance.get();
    if (sound && !sound->crashs.empty()) {
        // The upper bound is exclusive: three sounds give a pick of 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(sound->crashs.size()));
        sound->PlayShot(sound->crashs[static_cast<std::size_t>(pick)], 1.0f);
    }
}

// The second stage: makes the pieces solid and sets them flying. `direct` is 1 for away from
// `attackPos` and -1 for towards it. Only direct children get a velocity; bodies deeper down are
// merely simulated again.
void Vehicle::impact(engine::Vec3 attackPos, float direct) {
    for (engine::Rigidbody2D* rig : game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        rig->set_simulated(true);
    }
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) {
        engine::GameObject* object = child->game_object();
        for (engine::Collider2D* c : object->GetComponents<engine::Collider2D>()) {
            // Parts that were triggers while driving become solid, so the debris can land on the
            // level.
            c->set_is_trigger(false);
            c->set_enabled(true);
        }
        if (engine::Rigidbody2D* rig = object->GetComponent<engine::Rigidbody2D>()) {
            rig->set_body_type(engine::RigidbodyType2D::Dynamic);
            rig->set_simulated(true);
            const engine::Vec2 at = Planar(child->position());
            if (is_home_intro) {
                // The demo's debris flies after the rider with a steady push forward.
                engine::Vec2 d(0);
                // Without a rider, or with the piece exactly on it, `d` stays zero and the piece
                // flies at (10, 0); the length test avoids normalising a zero vector. A direction
                // of (0.6, 0.8) gives (16, 8). Since `d.x` is at least -1, no piece flies
                // backwards.
                if (Stickman* rider = Stickman::instance.get()) {
                    const engine::Vec2 to = Planar(rider->transform()->position()) - at;
                    if (glm::length(to) > 0) d = glm::normalize(to);
                }
                rig->set_velocity(engine::Vec2((d.x + 1) * 10, d.y * 10));
            } else {
                // The offset is not normalised, so pieces farther from the point fly faster: 2
                // units to its right with a force of 3 gives 6 to the right, or 6 to the left when
                // `direct` is -1.
                rig->set_velocity((at - Planar(attackPos)) * direct * break_force);
            }
        }
        for (engine::WheelJoint2D* joint :
             game_object()->GetComponentsInChildren<engine::WheelJoint2D>()) {
            joint->set_connected_body(nullptr);
        }
    }
}

// Touches only joints on the root object itself; wheel joints on children keep their bodies until
// `impact`.
void Vehicle::EjectStickman() {
    for (engine::Joint2D* joint : game_object()->GetComponents<engine::Joint2D>()) {
        joint->set_connected_body(nullptr);
    }
}

void Vehicle::Eject() {
    // A vehicle left behind is pushed no more: its pushes stop and its flame goes out.
    for (engine::SequenceHandle& push : pushes_) StopSequence(push);
    pushes_.clear();
    ejected_ = true;
    if (flame) flame->SetActive(false);
    if (engine::Rigidbody2D* rig = myrig_.get()) rig->set_is_kinematic(true);
    // Reaches every active body still under the vehicle, so a rider that is to fly on must have
    // been moved out beforehand.
    for (engine::Rigidbody2D* rig : game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        rig->set_simulated(false);
    }
}

}  // namespace game
