/*
 * Answers ray, point and circle queries against the current physics world and forwards gravity and
 * collision filtering to it. A query first lets Box2D gather candidate fixtures, then Accept turns
 * each into its collider or rejects it by trigger setting, layer and depth, and the overlap and
 * sweep queries test the exact shapes. One collider can own several fixtures, so cast hits are
 * folded into a map by collider id that keeps the nearest, and Nearest then orders them by
 * fraction. Casts must pass Usable before their direction is normalised. The one state kept
 * between calls is the flag that limits its log line.
 */
#include "engine/physics/physics_2d.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

// The filter the queries share. The mask is unsigned so that kAllLayers (-1) converts to all bits
// set and the right shift in Accept brings in zeros.
struct Physics2D::Query {
    unsigned mask = ~0u;
    float min_depth = -kInfinity;
    float max_depth = kInfinity;
};

namespace {

// Box2D needs finite casts; this is far past any level.
constexpr float kLongestCast = 100000.0f;

struct FixtureCollector final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        // True keeps the search going; false would end it at the first candidate, before the
        // filter has seen the others.
        return true;
    }
};

struct RayCollector final : b2RayCastCallback {
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction;
    };
    std::vector<Hit> hits;
    // Every hit, unclipped: filtering happens afterwards, where the colliders are known.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        hits.push_back({fixture, point, normal, fraction});
        // A result of 1 leaves the ray at full length. Returning the fraction would clip it here,
        // and a trigger or a collider on another layer that Accept later rejects could hide the
        // ones behind it.
        return 1.0f;
    }
};

// Needs a non-null collider. `length` must be the length the fraction was measured against, after
// clamping: fraction 0.25 of a cast of 40 gives distance 10. The transform is the body's when
// there is one, so a collider on a child object reports the object that carries the body.
RaycastHit2D MakeHit(Collider2D* collider, Vec2 point, Vec2 normal, float fraction, float length) {
    RaycastHit2D hit;
    hit.collider = collider;
    hit.point = point;
    hit.normal = normal;
    hit.fraction = fraction;
    hit.distance = fraction * length;
    hit.rigidbody = collider->attached_rigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : collider->transform();
    return hit;
}

void Keep(std::map<ObjectId, RaycastHit2D>& by_collider, const RaycastHit2D& hit) {
    // emplace leaves an existing entry alone, so the first hit of a collider goes in here and a
    // later one replaces it only when strictly nearer: fractions 0.6, 0.3, 0.5 leave 0.3.
    auto [it, inserted] = by_collider.emplace(hit.collider->id(), hit);
    if (!inserted && hit.fraction < it->second.fraction) it->second = hit;
}

// Nearest first; equal distances by collider id.
std::vector<RaycastHit2D> Nearest(const std::map<ObjectId, RaycastHit2D>& by_collider) {
    std::vector<RaycastHit2D> hits;
    hits.reserve(by_collider.size());
    for (const auto& [id, hit] : by_collider) hits.push_back(hit);
    // The map was walked in id order, and a stable sort preserves that order among equal
    // fractions. Fractions can stand in for distances because the hits of one query share the same
    // cast length.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction < b.fraction;
    });
    return hits;
}

// Whether a cast of no length has been reported since the process (or the last statics reset)
// began: one line says it, the rest would be noise.
bool reported_empty_cast = false;

// False (with one log line per process) for a cast that has no length or is not finite.
bool Usable(const char* what, Vec2 origin, Vec2 direction, float& distance, bool zero_ok) {
    const float length = glm::length(direction);
    // An infinite distance is accepted, since it is the default and is clamped below; only NaN is
    // refused. A direction with a NaN or infinite part gives a length that is not finite, so
    // testing the length covers both parts.
    const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) &&
                        std::isfinite(length) && !std::isnan(distance);
    const bool has_length = length > 1e-9f && distance > 0;
    if (finite && (has_length || zero_ok)) {
        // `distance` is a reference: the caller computes its end point and hit distances from the
        // clamped value, so an infinite cast becomes one of 100000.
        distance = std::min(distance, kLongestCast);
        return true;
    }
    // The flag is shared by the casts, so a report from Raycast also silences a later one from
    // CircleCastAll.
    if (!reported_empty_cast) {
        reported_empty_cast = true;
        Log::Error(
            "Physics2D.{}: a cast of no length (origin [{:g}, {:g}], direction [{:g}, {:g}], "
            "distance {:g}) finds nothing",
            what, origin.x, origin.y, direction.x, direction.y, distance);
    }
    return false;
}

}  // namespace

Collider2D* Physics2D::Accept(const PhysicsWorld& world, const b2Fixture* fixture,
                              const Query& query) {
    // The fixture yields an id, not a pointer, and the world looks it up. An id with no collider,
    // or a collider no longer alive, drops the fixture from the query.
    Collider2D* collider = world.FindCollider(PhysicsWorld::ColliderIdOf(fixture));
    if (!collider || !collider->alive()) return nullptr;
    if (fixture->IsSensor() && !world.settings().queries_hit_triggers) return nullptr;
    const int layer = collider->game_object()->layer();
    // The range test comes before the shift because shifting by a negative count, or by 32 or
    // more, is undefined. With mask 8, layer 3 passes (8 >> 3 is 1) and layer 2 does not (8 >> 2
    // is 2, whose low bit is clear).
    if (layer < 0 || layer >= Layers::kCount || !((query.mask >> layer) & 1u)) return nullptr;
    const float z = collider->transform()->position().z;
    // Both ends of the depth range are inclusive, so equal min and max select exactly that z.
    if (z < query.min_depth || z > query.max_depth) return nullptr;
    return collider;
}

// ---------------------------------------------------------------- world settings

Vec2 Physics2D::gravity() {
    PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->gravity() : Vec2(0);
}

void Physics2D::set_gravity(Vec2 gravity) {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->set_gravity(gravity);
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return;
    if (!a || !b) {
        Log::Error("Physics2D.IgnoreCollision: a collider is missing");
        return;
    }
    world->SetIgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(Collider2D* a, Collider2D* b) {
    PhysicsWorld* world = PhysicsWorld::current();
    return world && world->IsIgnored(a, b);
}

void Physics2D::IgnoreLayerCollision(int layer_a, int layer_b, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::current())
        world->SetLayersCollide(layer_a, layer_b, !ignore);
}

// The world answers whether layers collide, hence the inversion. Without a world the result is
// false, meaning not ignored.
bool Physics2D::GetIgnoreLayerCollision(int layer_a, int layer_b) {
    PhysicsWorld* world = PhysicsWorld::current();
    return world && !world->LayersCollide(layer_a, layer_b);
}

// ---------------------------------------------------------------- rays

std::vector<RaycastHit2D> Physics2D::Ray(Vec2 origin, Vec2 direction, float distance,
                                         const Query& query, bool all) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world || !Usable(all ? "RaycastAll" : "Raycast", origin, direction, distance, false)) {
        return {};
    }
    // Usable has ruled out a zero direction, which would normalise to NaN and reach Box2D as a NaN
    // end point.
    const Vec2 dir = glm::normalize(direction);
    std::map<ObjectId, RaycastHit2D> by_collider;
    RayCollector rays;
    world->box2d().RayCast(&rays, ToB2(origin), ToB2(origin + dir * distance));
    for (const auto& hit : rays.hits) {
        if (Collider2D* c = Accept(*world, hit.fixture, query)) {
            Keep(by_collider,
                 MakeHit(c, FromB2(hit.point), FromB2(hit.normal), hit.fraction, distance));
        }
    }
    // Box2D's ray skips a shape that contains its start; the game expects to hit it there.
    if (world->settings().queries_start_in_colliders) {
        FixtureCollector around;
        b2AABB box;
        // The small box only gathers candidates near the origin. The tree's boxes are larger than
        // the shapes, so TestPoint decides whether the origin is really inside.
        box.lowerBound = ToB2(origin) - b2Vec2(b2_linearSlop, b2_linearSlop);
        box.upperBound = ToB2(origin) + b2Vec2(b2_linearSlop, b2_linearSlop);
        world->box2d().QueryAABB(&around, box);
        for (b2Fixture* fixture : around.found) {
            if (!fixture->TestPoint(ToB2(origin))) continue;
            if (Collider2D* c = Accept(*world, fixture, query)) {
                // Fraction 0 replaces a farther hit the ray found on another piece of the same
                // collider. There is no surface crossing to take a normal from, so it points back
                // along the ray.
                Keep(by_collider, MakeHit(c, origin, -dir, 0, distance));
            }
        }
    }
    std::vector<RaycastHit2D> hits = Nearest(by_collider);
    // The cut comes after sorting, because neither the order of Box2D's callbacks nor the separate
    // start test tells which accepted hit is nearest.
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layer_mask,
                                float min_depth, float max_depth) {
    const Query query{static_cast<unsigned>(layer_mask), min_depth, max_depth};
    auto hits = Ray(origin, direction, distance, query, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                int layer_mask, float min_depth, float max_depth) {
    const Query query{static_cast<unsigned>(layer_mask), min_depth, max_depth};
    return Ray(origin, direction, distance, query, true);
}

// ---------------------------------------------------------------- overlaps

std::vector<Collider2D*> Physics2D::PointOrCircle(Vec2 point, float radius, const Query& query) {
    PhysicsWorld* world = PhysicsWorld::current();
    // Written as a negated comparison so that a NaN radius is refused along with negative ones; 0
    // is allowed and means a point test.
    if (!world || !std::isfinite(point.x) || !std::isfinite(point.y) || !(radius >= 0)) return {};
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform at(ToB2(point), b2Rot(0));
    b2AABB box;
    circle.ComputeAABB(&box, at, 0);
    FixtureCollector candidates;
    world->box2d().QueryAABB(&candidates, box);
    // The tree reports fat boxes, once per piece (a chain once per segment): test each piece.
    std::set<ObjectId> seen;
    std::vector<Collider2D*> out;
    for (b2Fixture* fixture : candidates.found) {
        Collider2D* c = Accept(*world, fixture, query);
        if (!c || seen.count(c->id())) continue;
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        bool overlaps = false;
        // A point needs true containment, which edge and chain shapes never report. A circle of
        // radius 0 in b2TestOverlap would also match points just outside a polygon, within its
        // skin.
        if (radius == 0) {
            overlaps = fixture->TestPoint(ToB2(point));
        } else {
            for (int32 i = 0; i < shape->GetChildCount() && !overlaps; ++i) {
                overlaps = b2TestOverlap(&circle, 0, shape, i, at, xf);
            }
        }
        if (!overlaps) continue;
        // Recorded only after a real overlap, so a piece that misses does not stop the collider's
        // other pieces from being tested.
        seen.insert(c->id());
        out.push_back(c);
    }
    // Candidates arrive in tree order, which depends on how the tree was built; sorting by id
    // makes results repeatable, and OverlapPoint relies on it for ties.
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layer_mask,
                                                     float min_depth, float max_depth) {
    return PointOrCircle(point, radius, {static_cast<unsigned>(layer_mask), min_depth, max_depth});
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layer_mask, float min_depth,
                                                    float max_depth) {
    return PointOrCircle(point, 0, {static_cast<unsigned>(layer_mask), min_depth, max_depth});
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layer_mask, float min_depth, float max_depth) {
    Collider2D* best = nullptr;
    float best_z = 0;
    for (Collider2D* c : OverlapPointAll(point, layer_mask, min_depth, max_depth)) {
        const float z = c->transform()->position().z;
        // The strict comparison keeps the earlier, smaller id on equal z: ids 5, 7, 9 at z 2, 1, 1
        // give 7.
        if (!best || z < best_z) {
            best = c;
            best_z = z;
        }
    }
    return best;
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance, int layer_mask, float min_depth,
                                                   float max_depth) {
    PhysicsWorld* world = PhysicsWorld::current();
    const Query query{static_cast<unsigned>(layer_mask), min_depth, max_depth};
    // Unlike the overlap query, a radius of 0 is refused here. Passing true for zero_ok lets a
    // cast without length through to the overlap branch, while values that are not finite are
    // still rejected.
    if (!world || !(radius > 0) || !Usable("CircleCastAll", origin, direction, distance, true)) {
        return {};
    }
    // Uses the same thresholds as Usable, so normalize never sees a direction too short for it. A
    // negative distance also counts as no sweep.
    const bool sweep = glm::length(direction) > 1e-9f && distance > 0;
    const Vec2 dir = sweep ? glm::normalize(direction) : Vec2(0);
    // This branch ignores queries_start_in_colliders. Its hits have the origin as point, a zero
    // normal and distance 0, and they keep the id order of PointOrCircle.
    if (!sweep) {
        std::vector<RaycastHit2D> hits;
        for (Collider2D* c : PointOrCircle(origin, radius, query))
            hits.push_back(MakeHit(c, origin, -dir, 0, 0));
        return hits;
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform start(ToB2(origin), b2Rot(0));
    const b2Vec2 travel = ToB2(dir * distance);
    b2AABB from;
    b2AABB to;
    circle.ComputeAABB(&from, start, 0);
    circle.ComputeAABB(&to, b2Transform(start.p + travel, b2Rot(0)), 0);
    b2AABB box;
    // Covers the circle at both ends and all between: radius 1 moving 10 along x from the origin
    // gives (-1, -1) to (11, 1). A diagonal sweep also takes in corners it never touches, which
    // the shape cast sorts out.
    box.Combine(from, to);
    FixtureCollector candidates;
    world->box2d().QueryAABB(&candidates, box);
    std::map<ObjectId, RaycastHit2D> by_collider;
    for (b2Fixture* fixture : candidates.found) {
        Collider2D* c = Accept(*world, fixture, query);
        if (!c) continue;
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            // A piece touched at the start is not cast: it counts as a hit at fraction 0 or is
            // dropped, as the setting says. The loop goes on, so another piece of the same
            // collider can still be hit farther along.
            if (b2TestOverlap(&circle, 0, shape, i, start, xf)) {
                if (world->settings().queries_start_in_colliders)
                    Keep(by_collider, MakeHit(c, origin, -dir, 0, distance));
                continue;
            }
            b2ShapeCastInput input;
            // The collider's piece stands still as proxy A and the circle carries the whole travel
            // as proxy B, so lambda is the fraction of the sweep covered before contact.
            input.proxyA.Set(shape, i);
            input.proxyB.Set(&circle, 0);
            input.transformA = xf;
            input.transformB = start;
            input.translationB = travel;
            b2ShapeCastOutput output;
            if (b2ShapeCast(&output, &input)) {
                Keep(by_collider, MakeHit(c, FromB2(output.point), FromB2(output.normal),
                                          output.lambda, distance));
            }
        }
    }
    return Nearest(by_collider);
}

void Physics2D::ResetStatics() { reported_empty_cast = false; }

}  // namespace engine
