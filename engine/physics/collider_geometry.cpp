/*
 * Turns a collider's circles, outlines and chains into Box2D shapes in a body's frame, and refuses
 * bad input with a field name and a message before Box2D can abort on it. Build checks the frame,
 * makes the circles itself, and hands outlines to BuildPolygon and chains to BuildChain. Points go
 * through the frame before they are measured, so distances, areas and radii are judged after
 * scale. Finished shapes gather in a local list and reach the caller's list only when the whole
 * geometry has passed.
 */
#include "engine/physics/collider_geometry.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <fmt/format.h>

#include "engine/physics/box2d_convert.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_limits.h"

namespace engine {

namespace {

// Box2D merges polygon points closer than half its linear slop and aborts when fewer than three
// remain; chains abort on neighbours closer than the slop. We refuse both a little early.
constexpr float kMinPointDistance = 1.01f * b2_linearSlop;
// Compared with circle radii after scale; zero and negative radii fall below it and are refused by
// the same check.
constexpr float kMinRadius = 0.001f;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Past the world's bounds Box2D's sums overflow to infinity and its checks abort.
constexpr const char* kPastBounds = "a point is past the world's bounds (100000 units, after scale)";

std::string Num(float v) {
    return fmt::format("{:g}", v);
}

// Wraps a problem in the optional that the builders return; an empty optional means success.
std::optional<ColliderGeometry::Error> Fail(const std::string& field, std::string message) {
    return ColliderGeometry::Error{field, std::move(message)};
}

// Takes the lengths of the frame's axes, so rotation and mirroring do not change the result and it
// is never negative. With x scaled by 2 and y by -3, axis 1 gives 2, axis 2 gives 3 and axis 0
// gives 3.
float AxisScale(const ColliderGeometry::Frame& f, int axis) {
    const float sx = glm::length(f.x_axis);
    const float sy = glm::length(f.y_axis);
    if (axis == 1) return sx;
    if (axis == 2) return sy;
    return std::max(sx, sy);
}

// Checks one convex piece the way b2PolygonShape::Set will see it.
bool PieceIsSound(const std::vector<Vec2>& piece) {
    if (piece.size() < 3 || piece.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return false;
    // Compares every pair, not just neighbours, because Box2D welds any two close vertices of a
    // polygon.
    for (std::size_t i = 0; i < piece.size(); ++i) {
        for (std::size_t j = i + 1; j < piece.size(); ++j) {
            if (glm::length(piece[i] - piece[j]) < kMinPointDistance) return false;
        }
    }
    // The area keeps its sign here, so a piece with a negative signed area fails along with one
    // that is too thin.
    return ConvexDecomposition::SignedArea2(piece) * 0.5f > 10 * b2_epsilon;
}

// Checks the outline as a whole, splits it into convex pieces and makes one b2PolygonShape per
// usable piece. The checks run from cheap to costly, and each relies on those before it: points[0]
// exists only because the count was checked first.
std::optional<ColliderGeometry::Error> BuildPolygon(const std::string& field,
                                                    const ColliderGeometry::Polygon& polygon,
                                                    const ColliderGeometry::Frame& frame,
                                                    std::vector<std::unique_ptr<b2Shape>>& out) {
    const std::size_t n = polygon.points.size();
    if (n < 3) return Fail(field, fmt::format("needs at least 3 points, has {}", n));
    std::vector<Vec2> points;
    points.reserve(n);
    for (Vec2 p : polygon.points) {
        // Must come before the distance checks: a comparison with NaN is false, so a NaN point
        // would pass them.
        if (!Finite(p)) return Fail(field, "a point is not a finite number");
        points.push_back(frame.Apply(p));
        if (!PhysicsLimits::InWorld(points.back())) return Fail(field, kPastBounds);
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (glm::length(points[i] - points[j]) < kMinPointDistance) {
                return Fail(field, fmt::format("points {} and {} are closer than {} (after scale)",
                                               i, j, Num(b2_linearSlop)));
            }
        }
    }
    Vec2 lo = points[0];
    Vec2 hi = points[0];
    for (Vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float diagonal = glm::length(hi - lo);
    const float area = std::abs(ConvexDecomposition::SignedArea2(points)) * 0.5f;
    // The limit grows with the outline's size. Points (0,0), (10,0) and (5,0.0001) are far apart,
    // but their area of 0.0005 is under 1e-5 * 10 * 10 = 0.001, so they count as collinear. For
    // diagonals below about 0.3 the fixed 1e-6 takes over.
    if (area <= std::max(1e-6f, 1e-5f * diagonal * diagonal)) {
        return Fail(field, "the points are collinear (the outline has no area)");
    }
    auto split = ConvexDecomposition::Split(points, b2_maxPolygonVertices);
    if (split.error) return Fail(field, *split.error);
    const float skin = polygon.skin ? b2_polygonRadius : 0.0f;
    // Rounding is one radius for the whole outline, so under uneven scale it follows the larger
    // axis. A bad value is reported against edge_radius, not against the field that holds the
    // points.
    const float rounding = polygon.edge_radius * AxisScale(frame, 0);
    if (!std::isfinite(rounding) || rounding < 0 || rounding > PhysicsLimits::kMaxSize) {
        return Fail("edge_radius", "must be from 0 to 10000");
    }
    std::vector<std::unique_ptr<b2Shape>> built;
    for (const auto& piece : split.pieces) {
        if (!PieceIsSound(piece)) {
            // A sliver left by the split (nearly collinear points): too thin to matter, but
            // Box2D would reject it.
            continue;
        }
        std::vector<b2Vec2> vertices;
        for (Vec2 p : piece) vertices.push_back(ToB2(p));
        auto shape = std::make_unique<b2PolygonShape>();
        shape->Set(vertices.data(), static_cast<int32>(vertices.size()));
        // Replaces the default skin radius that the b2PolygonShape constructor sets, so a polygon
        // without skin or rounding gets exactly 0.
        shape->m_radius = skin + rounding;
        built.push_back(std::move(shape));
    }
    // Dropping some slivers is fine, but an outline that loses every piece would silently have no
    // shape, so that is an error.
    if (built.empty()) return Fail(field, "the outline is too thin to collide");
    for (auto& s : built) out.push_back(std::move(s));
    return std::nullopt;
}

// Makes one chain shape, or two with opposite directions when the chain is two-sided. Unlike
// polygons, only neighbouring points are checked for distance.
std::optional<ColliderGeometry::Error> BuildChain(const std::string& field,
                                                  const ColliderGeometry::Chain& chain,
                                                  const ColliderGeometry::Frame& frame,
                                                  std::vector<std::unique_ptr<b2Shape>>& out) {
    const std::size_t n = chain.points.size();
    const std::size_t needed = chain.loop ? 3 : 2;
    if (n < needed) return Fail(field, fmt::format("needs at least {} points, has {}", needed, n));
    std::vector<b2Vec2> vertices;
    vertices.reserve(n);
    for (Vec2 p : chain.points) {
        if (!Finite(p)) return Fail(field, "a point is not a finite number");
        if (!PhysicsLimits::InWorld(frame.Apply(p))) return Fail(field, kPastBounds);
        vertices.push_back(ToB2(frame.Apply(p)));
    }
    // The step i == n is the closing edge and exists only for loops. With 4 points a loop checks
    // 0-1, 1-2, 2-3 and 3-0; an open chain stops after 2-3.
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n && !chain.loop) break;
        const b2Vec2 a = vertices[i - 1];
        const b2Vec2 b = vertices[i % n];
        if (b2Distance(a, b) < kMinPointDistance) {
            return Fail(field, fmt::format("points {} and {} are closer than {} (after scale)",
                                           i - 1, i % n, Num(b2_linearSlop)));
        }
    }
    // A mirrored object flips the solid side of its chain: reverse to keep it.
    if (frame.Determinant() < 0) std::reverse(vertices.begin(), vertices.end());
    // Box2D copies the vertices into the shape, so the vectors passed in may be temporary.
    // CreateLoop adds the closing edge itself; the first point must not be repeated at the end.
    auto make = [&chain](const std::vector<b2Vec2>& v) {
        auto shape = std::make_unique<b2ChainShape>();
        const int32 count = static_cast<int32>(v.size());
        if (chain.loop) {
            shape->CreateLoop(v.data(), count);
        } else {
            // Ghost points continue the end segments straight on.
            const b2Vec2 prev = v[0] + (v[0] - v[1]);
            // For a chain ending in (2,0), (3,0) the ghost point is (4,0). Reading v[1] and v[size
            // - 2] relies on the minimum of 2 points checked above.
            const b2Vec2 next = v[v.size() - 1] + (v[v.size() - 1] - v[v.size() - 2]);
            shape->CreateChain(v.data(), count, prev, next);
        }
        return shape;
    };
    out.push_back(make(vertices));
    if (chain.two_sided) {
        // The copy goes through the same lambda, so its ghost points are worked out again for the
        // reversed order.
        std::vector<b2Vec2> reversed(vertices.rbegin(), vertices.rend());
        out.push_back(make(reversed));
    }
    return std::nullopt;
}

}  // namespace

std::optional<ColliderGeometry::Error> ColliderGeometry::Build(
    const Frame& frame, std::vector<std::unique_ptr<b2Shape>>& out) const {
    // A problem already found by the collider wins over anything the checks here would find.
    if (error) return error;
    if (!Finite(frame.x_axis) || !Finite(frame.y_axis) || !Finite(frame.origin)) {
        return Fail("Transform", "the object's position, rotation or scale is not finite");
    }
    std::vector<std::unique_ptr<b2Shape>> built;
    for (const Circle& circle : circles) {
        // A radius of 0.5 on an object scaled by (2, 3) becomes 1 with radius_axis 1, and 1.5 with
        // 2 or 0.
        const float radius = circle.radius * AxisScale(frame, circle.radius_axis);
        if (!std::isfinite(radius) || !Finite(circle.center)) {
            return Fail(field, "is not a finite number");
        }
        if (radius > PhysicsLimits::kMaxSize || !PhysicsLimits::InWorld(frame.Apply(circle.center))) {
            return Fail(field, fmt::format("gives a radius or centre past the world's bounds (radius "
                                           "at most {}, after scale)",
                                           Num(PhysicsLimits::kMaxSize)));
        }
        if (radius < kMinRadius) {
            return Fail(field, fmt::format("gives a radius of {} (after scale); it must be at "
                                           "least {}",
                                           Num(radius), Num(kMinRadius)));
        }
        auto shape = std::make_unique<b2CircleShape>();
        shape->m_p = ToB2(frame.Apply(circle.center));
        shape->m_radius = radius;
        built.push_back(std::move(shape));
    }
    for (const Polygon& polygon : polygons) {
        if (auto e = BuildPolygon(field, polygon, frame, built)) return e;
    }
    for (const Chain& chain : chains) {
        if (auto e = BuildChain(field, chain, frame, built)) return e;
    }
    // Appends, so shapes already in `out` stay. Every earlier return leaves `out` untouched, and
    // geometry without any shapes succeeds and adds nothing.
    for (auto& s : built) out.push_back(std::move(s));
    return std::nullopt;
}

}  // namespace engine
