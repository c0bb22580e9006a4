/*
 * Steps a Box2D world between two transform syncs: poses and pending moves go into the bodies, the
 * world advances in equal sub-steps, then poses come back out and contact events are dispatched.
 * Box2D user data carries object ids, so callbacks find their components through the registries.
 * Destruction is forbidden while Box2D is stepping, so requests made then wait in lists that are
 * emptied at the end of the step. Filtering combines the layer matrix with the ignore set, and a
 * change to either asks Box2D to filter the colliders concerned again.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {

// Set by the constructor. The destructor clears it only if it still points at the dying world, so
// a world made later stays current.
PhysicsWorld* current_world = nullptr;

// Box2D stops a body from moving more than b2_maxTranslation (2 units) or turning more than
// b2_maxRotation (90°) in one step, and keeps the velocity it cut. A tenth less leaves room for
// what the step itself adds (gravity, a push).
constexpr float kMaxTravelPerSubStep = 0.9f * b2_maxTranslation;
// With the 90° cap this is 81°, so a body turning 200° in one step needs ceil(200 / 81) = 3
// sub-steps.
constexpr float kMaxTurnPerSubStep = 0.9f * b2_maxRotation;

// A collider pair as the ignore set keeps it: smaller id first. (std::minmax would hand back
// references to its arguments.)
std::pair<ObjectId, ObjectId> PairOf(ObjectId a, ObjectId b) {
    // PairOf(7, 3) and PairOf(3, 7) both give (3, 7), so insert, erase and look-up agree whichever
    // order the caller uses.
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

}  // namespace

// Box2D's listeners only record: contacts go to the buffer, goodbyes to the components.
class PhysicsWorld::Callbacks final : public b2ContactListener,
                                      public b2ContactFilter,
                                      public b2DestructionListener {
public:
    explicit Callbacks(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.contacts_.OnBegin(contact); }
    void EndContact(b2Contact* contact) override { world_.contacts_.OnEnd(contact); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.ShouldCollide(a, b); }
    // Box2D says goodbye when a body's destruction takes a joint or fixture with it, not when one
    // is destroyed directly.
    void SayGoodbye(b2Joint* joint) override { world_.JointGoing(joint); }
    void SayGoodbye(b2Fixture* fixture) override { world_.FixtureGoing(fixture); }

private:
    PhysicsWorld& world_;
};

// contacts_ receives this world while world_ is still null, so its constructor must not reach for
// Box2D.
PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(std::move(settings)), contacts_(*this) {
    AssetErrors errors;
    {
        AssetErrors::Scope scope(errors, PhysicsSettings::kPath, "", "");
        layer_matrix_ = settings_.BuildMatrix(errors);
    }
    for (const auto& message : errors.messages()) Log::Error("{}", message);
    // b2World keeps bare pointers to its listeners, so the callbacks are made before the world and
    // must outlive it.
    callbacks_ = std::make_unique<Callbacks>(*this);
    world_ = std::make_unique<b2World>(ToB2(settings_.gravity));
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    world_->SetDestructionListener(callbacks_.get());
    // Forces must act on every sub-step of a physics step; they are cleared after the last.
    world_->SetAutoClearForces(false);
    // A default definition gives a static body at the origin. It is not in bodies_, so the
    // transform syncs never visit it.
    b2BodyDef ground;
    ground_ = world_->CreateBody(&ground);
    current_world = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world, so they drop their Box2D pointers while those are still
    // valid. ForgetWorld must not unregister the component: erasing the current entry would break
    // these loops.
    for (auto& [id, body] : bodies_) body->ForgetWorld();
    for (auto& [id, collider] : colliders_) collider->ForgetWorld();
    for (auto& [id, joint] : joints_) joint->ForgetWorld();
    world_->SetDestructionListener(nullptr);
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
    if (current_world == this) current_world = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
    return current_world;
}

Vec2 PhysicsWorld::gravity() const {
    return FromB2(world_->GetGravity());
}

// The new value goes to Box2D alone, which is where gravity() reads it; settings().gravity keeps
// the starting one.
void PhysicsWorld::set_gravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        Log::Error("Physics: refused a gravity that is not finite");
        return;
    }
    world_->SetGravity(ToB2(gravity));
    // Resting bodies must feel the change.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // The range check comes before the shift and the array access, both undefined outside 0..31. A
    // layer out of range collides with nothing.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (layer_matrix_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    const std::uint32_t bit_b = 1u << b;
    const std::uint32_t bit_a = 1u << a;
    // Both rows are written to keep the matrix symmetric, so LayersCollide(a, b) equals
    // LayersCollide(b, a). For layers 1 and 3, row 1 changes bit 3 and row 3 changes bit 1.
    auto& row_a = layer_matrix_[static_cast<std::size_t>(a)];
    auto& row_b = layer_matrix_[static_cast<std::size_t>(b)];
    if (collide) {
        row_a |= bit_b;
        row_b |= bit_a;
    } else {
        row_a &= ~bit_b;
        row_b &= ~bit_a;
    }
    for (auto& [id, collider] : colliders_) {
        const int layer = collider->game_object()->layer();
        if (layer == a || layer == b) RefilterCollider(collider);
    }
}

void PhysicsWorld::SetIgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    const auto key = PairOf(a->id(), b->id());
    if (ignore) {
        ignored_.insert(key);
    } else {
        ignored_.erase(key);
    }
    // Box2D asks the filter again only for flagged contacts and new proxy pairs.
    RefilterCollider(a);
    RefilterCollider(b);
}

bool PhysicsWorld::IsIgnored(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    return ignored_.count(PairOf(a->id(), b->id())) > 0;
}

void PhysicsWorld::RefilterCollider(const Collider2D* collider) {
    if (locked()) return;
    for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
}

bool PhysicsWorld::locked() const {
    return world_->IsLocked();
}

// ---------------------------------------------------------------- registries

void PhysicsWorld::AddBody(Rigidbody2D* body) {
    bodies_[body->id()] = body;
    body_of_object_[body->game_object()->id()] = body;
}

void PhysicsWorld::RemoveBody(Rigidbody2D* body) {
    bodies_.erase(body->id());
    auto it = body_of_object_.find(body->game_object()->id());
    // Another body may have been registered for the same object since; its entry must survive this
    // removal.
    if (it != body_of_object_.end() && it->second == body) body_of_object_.erase(it);
}

void PhysicsWorld::AddCollider(Collider2D* collider) {
    colliders_[collider->id()] = collider;
}
void PhysicsWorld::RemoveCollider(Collider2D* collider) {
    colliders_.erase(collider->id());
}
void PhysicsWorld::AddJoint(Joint2D* joint) {
    joints_[joint->id()] = joint;
}
void PhysicsWorld::RemoveJoint(Joint2D* joint) {
    joints_.erase(joint->id());
}

Collider2D* PhysicsWorld::FindCollider(ObjectId id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second;
}

ObjectId PhysicsWorld::ColliderIdOf(const b2Fixture* fixture) {
    // b2Fixture::GetUserData has no const form in 2.4.1.
    return static_cast<ObjectId>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

Rigidbody2D* PhysicsWorld::ParentBodyOf(const Rigidbody2D* body) const {
    // The walk starts at the parent, so a body is never its own parent, and it passes over
    // ancestors that have no body.
    for (Transform* t = body->transform()->parent(); t; t = t->parent()) {
        auto it = body_of_object_.find(t->game_object()->id());
        if (it != body_of_object_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::ForgetCollider(ObjectId id) {
    // With its pairs gone from the old list, UpdateStillOverlaps sends no end event for this
    // collider. Erasing keeps the rest sorted, as the binary searches there need.
    std::erase_if(still_overlaps_, [id](const PairKey& key) { return key.Has(id); });
}

// ---------------------------------------------------------------- destruction

void PhysicsWorld::DestroyFixture(b2Fixture* fixture) {
    if (locked()) {
        doomed_fixtures_.push_back(fixture);
        return;
    }
    fixture->GetBody()->DestroyFixture(fixture);
}

void PhysicsWorld::DestroyJoint(b2Joint* joint) {
    if (locked()) {
        // Queued once however often it is asked for, since a second DestroyJoint would touch freed
        // memory.
        if (std::find(doomed_joints_.begin(), doomed_joints_.end(), joint) ==
            doomed_joints_.end()) {
            doomed_joints_.push_back(joint);
        }
        return;
    }
    world_->DestroyJoint(joint);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    if (locked()) {
        if (std::find(doomed_bodies_.begin(), doomed_bodies_.end(), body) == doomed_bodies_.end()) {
            doomed_bodies_.push_back(body);
        }
        return;
    }
    world_->DestroyBody(body);
}

void PhysicsWorld::FlushDestructions() {
    // Fixtures and joints first: a body's destruction takes its own with it.
    for (b2Fixture* fixture : doomed_fixtures_) {
        // Reading the body is valid because doomed bodies are destroyed last. A fixture on a
        // doomed body is left to go with it.
        b2Body* body = fixture->GetBody();
        if (std::find(doomed_bodies_.begin(), doomed_bodies_.end(), body) == doomed_bodies_.end()) {
            body->DestroyFixture(fixture);
        }
    }
    doomed_fixtures_.clear();
    for (b2Joint* joint : doomed_joints_) {
        // One doomed end is enough: DestroyBody removes the joints attached to a body and reports
        // each through SayGoodbye, which ends in JointGoing.
        const bool body_going = std::find(doomed_bodies_.begin(), doomed_bodies_.end(),
                                          joint->GetBodyA()) != doomed_bodies_.end() ||
                                std::find(doomed_bodies_.begin(), doomed_bodies_.end(),
                                          joint->GetBodyB()) != doomed_bodies_.end();
        if (!body_going) world_->DestroyJoint(joint);
    }
    doomed_joints_.clear();
    for (b2Body* body : doomed_bodies_) world_->DestroyBody(body);
    doomed_bodies_.clear();
}

void PhysicsWorld::FixtureGoing(b2Fixture* fixture) {
    Collider2D* collider = FindCollider(ColliderIdOf(fixture));
    if (!collider) return;
    std::erase(collider->fixtures_, fixture);
    // host_ is cleared with the last fixture only, as a collider may be made of several.
    if (collider->fixtures_.empty()) collider->host_ = nullptr;
}

void PhysicsWorld::JointGoing(b2Joint* joint) {
    // The id belongs either to a joint component or to a body that owns a lock_joint_. Comparing
    // the pointer makes sure that only the joint now going is forgotten.
    const ObjectId id = static_cast<ObjectId>(joint->GetUserData().pointer);
    if (auto it = joints_.find(id); it != joints_.end()) {
        it->second->OnJointGoing(joint);
        return;
    }
    if (auto it = bodies_.find(id); it != bodies_.end() && it->second->lock_joint_ == joint) {
        it->second->lock_joint_ = nullptr;
    }
}

// ---------------------------------------------------------------- filtering

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) const {
    const ObjectId ia = ColliderIdOf(a);
    const ObjectId ib = ColliderIdOf(b);
    // Equal ids are two pieces of one collider, such as the convex parts of a concave polygon,
    // which must not collide with each other.
    if (ia == 0 || ib == 0 || ia == ib) return false;
    const Collider2D* ca = FindCollider(ia);
    const Collider2D* cb = FindCollider(ib);
    if (!ca || !cb) return false;
    if (a->IsSensor() && b->IsSensor() && !settings_.triggers_detect_triggers) return false;
    if (!LayersCollide(ca->game_object()->layer(), cb->game_object()->layer())) return false;
    return ignored_.empty() || !ignored_.count(PairOf(ia, ib));
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    PushTransforms(dt);
    const int n = SubStepCount(dt);
    last_sub_steps_ = n;
    const float h = dt / static_cast<float>(n);
    last_box2d_seconds_ = 0;
    for (int i = 0; i < n; ++i) {
        // Time left in the step, this sub-step included: with dt 0.02 and four sub-steps the
        // movers get 0.02, 0.015, 0.01 and 0.005.
        const float remaining = dt - h * static_cast<float>(i);
        for (Rigidbody2D* mover : movers_) mover->ApplyMoveVelocity(remaining);
        const auto started = std::chrono::steady_clock::now();
        world_->Step(h, settings_.velocity_iterations, settings_.position_iterations);
        last_box2d_seconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    world_->ClearForces();
    for (Rigidbody2D* mover : movers_) mover->FinishMove();
    movers_.clear();
    UpdateStillOverlaps();
    PullTransforms();
    // Events go out after the transforms are pulled, so handlers see this step's poses. The world
    // is no longer locked here, so whatever a handler destroys goes at once.
    contacts_.Dispatch();
    FlushDestructions();
}

void PhysicsWorld::PushTransforms(float dt) {
    movers_.clear();
    for (auto& [id, body] : bodies_) {
        // Equal versions mean the transform has not changed since the last sync, so the body's own
        // pose is left alone.
        if (body->transform()->world_version() != body->synced_version_) {
            body->PushTransform(dt, settings_.kinematic_teleport_distance);
            body->synced_version_ = body->transform()->world_version();
        }
        if (body->PrepareMove(dt)) movers_.push_back(body);
    }
    // Colliders and joints follow the bodies, because they are placed on them or tie them
    // together.
    for (auto& [id, collider] : colliders_) collider->SyncShape();
    for (auto& [id, joint] : joints_) joint->Sync();
}

int PhysicsWorld::SubStepCount(float dt) const {
    float fastest = 0;
    float fastest_turn = 0;
    for (const auto& [id, rb] : bodies_) {
        b2Body* body = rb->body_;
        // Recorded before Step can wake the body or put it to sleep, and for every body, even
        // those the next line skips.
        rb->awake_at_step_ = body && body->IsEnabled() && body->IsAwake();
        if (!rb->awake_at_step_ || body->GetType() == b2_staticBody) continue;
        float speed = body->GetLinearVelocity().Length();
        float turn = std::abs(body->GetAngularVelocity());
        if (rb->moving_) {
            if (rb->transform_move_ || rb->move_position_) {
                // A mover's speed is what it needs to reach its target in dt, not its present
                // velocity: 3 units in 0.02 s is 150 units per second, hence ceil(3 / 1.8) = 2
                // sub-steps.
                speed = glm::length(rb->move_target_ - FromB2(body->GetPosition())) / dt;
            }
            if (rb->transform_move_ || rb->move_rotation_) {
                turn = std::abs(rb->rotation_target_ - body->GetAngle()) / dt;
            }
        }
        // A force added for this step speeds the body up within it.
        if (rb->pending_force_ > 0 && body->GetMass() > 0) {
            // Force / mass × dt, with the direction ignored: a force of 500 on a mass of 2 adds 5
            // units per second over 0.02 s.
            speed += rb->pending_force_ / body->GetMass() * dt;
        }
        fastest = std::max(fastest, speed);
        fastest_turn = std::max(fastest_turn, turn);
    }
    const float by_speed = std::ceil(fastest * dt / kMaxTravelPerSubStep);
    const float by_turn = std::ceil(fastest_turn * dt / kMaxTurnPerSubStep);
    const float n =
        std::max({static_cast<float>(settings_.min_sub_steps), by_speed, by_turn});
    // An infinite speed gives an infinite count, and converting that to int would be undefined.
    if (!std::isfinite(n)) return settings_.max_sub_steps;
    return std::min(static_cast<int>(n), settings_.max_sub_steps);
}

void PhysicsWorld::PullTransforms() {
    ++pull_stamp_;
    for (auto& [id, body] : bodies_) PullBody(body);
    // A separate loop, so that EndStep runs on no body until all of them have been pulled.
    for (auto& [id, body] : bodies_) body->EndStep();
}

void PhysicsWorld::PullBody(Rigidbody2D* body) {
    // The stamp lets each body be pulled once per step. If child 3 has parent 8, pulling 3 pulls 8
    // first, and the loop's later visit to 8 returns here.
    if (body->pulled_stamp_ == pull_stamp_) return;
    body->pulled_stamp_ = pull_stamp_;
    // Parents first: a child's local pose is taken against its parent's new pose.
    if (Rigidbody2D* parent = ParentBodyOf(body)) PullBody(parent);
    if (body->ShouldWriteBack()) body->WriteTransform();
}

void PhysicsWorld::UpdateStillOverlaps() {
    // Box2D makes no contact unless one body is dynamic; a kinematic trigger (or a kinematic
    // body in a static trigger) must still hear about its overlaps. Both lists are kept sorted
    // and reused, so a frame with standing triggers allocates nothing.
    std::vector<PairKey>& now = still_overlaps_next_;
    now.clear();
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*>* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            found->push_back(fixture);
            return true;
        }
    } query;
    query.found = &overlap_candidates_;
    for (const auto& [id, rb] : bodies_) {
        b2Body* body = rb->body_;
        // The search starts from kinematic bodies, so a pair of two static bodies is never looked
        // for.
        if (!body || !body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                overlap_candidates_.clear();
                world_->QueryAABB(&query, f->GetAABB(i));
                for (b2Fixture* g : overlap_candidates_) {
                    b2Body* other = g->GetBody();
                    // Pairs with a dynamic body already get real contacts from Box2D; reporting
                    // them here would count them twice.
                    if (other == body || other->GetType() == b2_dynamicBody) continue;
                    if (!f->IsSensor() && !g->IsSensor()) continue;
                    if (!ShouldCollide(f, g)) continue;
                    const PairKey key = PairKey::Of(ColliderIdOf(f), ColliderIdOf(g));
                    // Two kinematic bodies find each other from both sides, and a collider of
                    // several pieces can match repeatedly. The search is linear because the list
                    // is not sorted yet.
                    if (std::find(now.begin(), now.end(), key) != now.end()) continue;
                    for (int32 j = 0; j < g->GetShape()->GetChildCount(); ++j) {
                        // The box query gives mere candidates; this tests the actual shapes, child
                        // by child, and one touching pair settles it.
                        if (b2TestOverlap(f->GetShape(), i, g->GetShape(), j, body->GetTransform(),
                                          other->GetTransform())) {
                            now.push_back(key);
                            break;
                        }
                    }
                }
            }
        }
    }
    std::sort(now.begin(), now.end());
    // Comparing the two sorted lists gives the changes: from {A, B} to {B, C}, C begins, A ends
    // and B raises neither.
    for (const PairKey& key : now) {
        if (!std::binary_search(still_overlaps_.begin(), still_overlaps_.end(), key)) {
            contacts_.BeginOverlap(key);
        }
    }
    for (const PairKey& key : still_overlaps_) {
        if (!std::binary_search(now.begin(), now.end(), key)) contacts_.EndOverlap(key);
    }
    // The new list becomes the reference for the next step, and the old one's storage is reused
    // for the one after.
    still_overlaps_.swap(now);
}

}  // namespace engine
