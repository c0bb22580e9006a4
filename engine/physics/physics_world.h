#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/contact_buffer.h"
#include "engine/physics/physics_settings.h"

class b2Body;
class b2Fixture;
class b2Joint;
class b2World;

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

/// The one Box2D world of the engine. Added to the engine at start-up
/// (engine.AddSystem(std::make_unique<PhysicsWorld>(PhysicsSettings::Load()))) and reached
/// through current(). Physics components made while no physics world exists stay inert.
///
/// One physics step (FixedStep, after every FixedUpdate):
///   1. transforms → bodies: bodies whose transform game code moved (a jump, or a sweep for a
///      kinematic body), MovePosition / MoveRotation, colliders moved on their body, joints
///      whose bodies changed;
///   2. the Box2D step, cut into sub-steps so that no body moves more than 1.8 units in one
///      (Box2D caps a body's travel at 2 units per step and would slow anything faster than
///      100 units per second): n = ceil(fastest speed × dt / 1.8), at most max_sub_steps;
///      forces act on every sub-step;
///   3. bodies → transforms, parents first; a body under a moving body keeps its own pose;
///   4. contact events (enter, stay, exit) in collider-pair order;
///   5. Box2D destructions that had to wait.
/// Everything is ordered by object id, so the same calls give the same world.
class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics world of the running engine, or null.
    static PhysicsWorld* current();

    void FixedStep(float dt) override;

    const PhysicsSettings& settings() const { return settings_; }
    Vec2 gravity() const;
    void set_gravity(Vec2 gravity);

    /// Whether objects on layers `a` and `b` collide.
    bool LayersCollide(int a, int b) const;
    /// Changes the layer matrix; contacts that exist end (or start) at the next step.
    void SetLayersCollide(int a, int b, bool collide);
    /// Pair-wise ignoring of two colliders; a contact they have now ends at the next step (its
    /// exit call then), and un-ignoring lets them touch again.
    void SetIgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore);
    bool IsIgnored(const Collider2D* a, const Collider2D* b) const;

    /// Sub-steps the last step used.
    int last_sub_steps() const { return last_sub_steps_; }
    /// Real seconds the last step spent inside Box2D's own Step calls: what the bare engine
    /// costs for this world, for benchmarks that weigh the layer against it.
    double last_box2d_seconds() const { return last_box2d_seconds_; }
    /// Bodies that exist in Box2D (the static world's own ground body not counted).
    std::size_t body_count() const { return bodies_.size(); }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class HingeJoint2D;
    friend class WheelJoint2D;
    friend class ContactBuffer;
    friend class Physics2D;
    class Callbacks;

    using PairKey = ContactBuffer::Key;

    b2World& box2d() { return *world_; }
    b2Body* ground() const { return ground_; }
    bool locked() const;
    ContactBuffer& contacts() { return contacts_; }

    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void AddJoint(Joint2D* joint);
    void RemoveJoint(Joint2D* joint);
    Collider2D* FindCollider(ObjectId id) const;
    static ObjectId ColliderIdOf(const b2Fixture* fixture);
    // The registered body on the nearest strict ancestor of `object`'s transform, or null.
    Rigidbody2D* ParentBodyOf(const Rigidbody2D* body) const;

    // Box2D destructions: now, or after the step when the world is locked.
    void DestroyFixture(b2Fixture* fixture);
    void DestroyJoint(b2Joint* joint);
    void DestroyBody(b2Body* body);
    void FlushDestructions();

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    void FixtureGoing(b2Fixture* fixture);
    void JointGoing(b2Joint* joint);

    void PushTransforms(float dt);
    int SubStepCount(float dt) const;
    void PullTransforms();
    void PullBody(Rigidbody2D* body);
    // Trigger overlaps where neither body is dynamic (Box2D makes no contacts for those).
    void UpdateStillOverlaps();
    void RefilterCollider(const Collider2D* collider);
    void ForgetCollider(ObjectId id);

    PhysicsSettings settings_;
    std::array<std::uint32_t, 32> layer_matrix_{};
    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    ContactBuffer contacts_;

    std::map<ObjectId, Rigidbody2D*> bodies_;
    // Game object id → its registered body (look-ups only; never iterated).
    std::unordered_map<ObjectId, Rigidbody2D*> body_of_object_;
    std::map<ObjectId, Collider2D*> colliders_;
    std::map<ObjectId, Joint2D*> joints_;
    std::set<std::pair<ObjectId, ObjectId>> ignored_;
    std::vector<PairKey> still_overlaps_;  // sorted
    std::vector<PairKey> still_overlaps_next_;
    std::vector<b2Fixture*> overlap_candidates_;
    std::vector<Rigidbody2D*> movers_;

    std::vector<b2Fixture*> doomed_fixtures_;
    std::vector<b2Joint*> doomed_joints_;
    std::vector<b2Body*> doomed_bodies_;

    std::uint64_t pull_stamp_ = 0;
    int last_sub_steps_ = 1;
    double last_box2d_seconds_ = 0;
};

}  // namespace engine
