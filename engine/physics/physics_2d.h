#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/raycast_hit_2d.h"

class b2Fixture;

namespace engine {

class Collider2D;
class PhysicsWorld;

/// The game's door to the physics world: gravity, pair and layer filtering, and queries. Every
/// call acts on PhysicsWorld::current(); with none, queries find nothing.
///
/// Queries see the colliders as the last physics step left them. `layer_mask` selects object
/// layers (LayerMask::GetMask); the depth range selects objects by their world z. Triggers are
/// found unless data/physics.json says otherwise. Colliders of bodies that are not simulated
/// are never found.
class Physics2D {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// World units per second squared.
    static Vec2 gravity();
    static void set_gravity(Vec2 gravity);

    /// Makes two colliders pass through each other (or collide again). A contact they have now
    /// ends at the next physics step, with its exit calls.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider2D* a, Collider2D* b);
    /// The layer collision matrix (loaded from data/physics.json).
    static void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer_a, int layer_b);
    /// Forgets the once-per-process notices (a cast of no length), as a new process would.
    static void ResetStatics();

    /// The closest hit of a ray from `origin` along `direction` (any length; normalised) over
    /// `distance` world units. A ray of no length finds nothing. A ray starting inside a
    /// collider hits it at distance 0.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                int layer_mask = kAllLayers, float min_depth = -kInfinity,
                                float max_depth = kInfinity);
    /// Every collider the ray hits, once each, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = kInfinity,
                                                int layer_mask = kAllLayers,
                                                float min_depth = -kInfinity,
                                                float max_depth = kInfinity);
    /// Every collider overlapping the circle, once each, ordered by id.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                     int layer_mask = kAllLayers,
                                                     float min_depth = -kInfinity,
                                                     float max_depth = kInfinity);
    /// A circle of `radius` swept from `origin` along `direction`: every collider it touches,
    /// once each, nearest first. With distance 0 it is an overlap test: every collider in the
    /// circle at distance 0, ordered by id.
    static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance = kInfinity,
                                                   int layer_mask = kAllLayers,
                                                   float min_depth = -kInfinity,
                                                   float max_depth = kInfinity);
    /// The collider containing a world point nearest the camera (smallest z, then smallest id),
    /// or null. Edge colliders contain no point.
    static Collider2D* OverlapPoint(Vec2 point, int layer_mask = kAllLayers,
                                    float min_depth = -kInfinity, float max_depth = kInfinity);
    /// Every collider containing the point, ordered by id.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layer_mask = kAllLayers,
                                                    float min_depth = -kInfinity,
                                                    float max_depth = kInfinity);

private:
    struct Query;
    // The live collider of a fixture when a query with these settings may report it, else null.
    static Collider2D* Accept(const PhysicsWorld& world, const b2Fixture* fixture,
                              const Query& query);
    static std::vector<RaycastHit2D> Ray(Vec2 origin, Vec2 direction, float distance,
                                         const Query& query, bool all);
    static std::vector<Collider2D*> PointOrCircle(Vec2 point, float radius, const Query& query);
};

}  // namespace engine
