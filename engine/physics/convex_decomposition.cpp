/*
 * Turns one outline into convex pieces in fixed stages, each relying on the one before. Split
 * first makes the winding counter-clockwise, since the turn tests read a left turn as convex, then
 * refuses crossing outlines and drops nearly straight points. A convex outline within the vertex
 * limit is returned whole; otherwise EarClip cuts it into triangles, which are merged greedily.
 * Between clipping and output, pieces are lists of indices into the one cleaned polygon, so shared
 * edges are matched by comparing integers instead of floats.
 */
#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Positive for a left turn at b, negative for a right turn: (0,0), (1,0), (1,1) gives 1.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, c - b);
}

// A turn this small relative to the edge lengths counts as straight: the point adds nothing to
// the outline and would only make slivers.
bool Straight(Vec2 a, Vec2 b, Vec2 c) {
    // The cross product is both lengths times the sine of the turn, so the limit works the same at
    // every size: with two edges of length 10, up to 0.001 is straight. A repeated point gives 0
    // <= 0 and counts as straight too.
    const float scale = glm::length(b - a) * glm::length(c - b);
    return std::abs(Turn(a, b, c)) <= 1e-5f * scale;
}

std::vector<Vec2> DropStraightPoints(std::vector<Vec2> points) {
    // Removing a point changes the angle at its neighbours, and the point that slides into slot i
    // is skipped by ++i, so passes repeat until one removes nothing. Three points are left alone
    // even when they lie in a line.
    bool changed = true;
    while (changed && points.size() > 3) {
        changed = false;
        for (std::size_t i = 0; i < points.size() && points.size() > 3; ++i) {
            const std::size_t n = points.size();
            const Vec2 prev = points[(i + n - 1) % n];
            const Vec2 next = points[(i + 1) % n];
            if (Straight(prev, points[i], next)) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return points;
}

// Expects a, b, c counter-clockwise, so that inside means left of all three edges.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // On the boundary counts as inside: such a point would leave a zero-area ear.
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

bool SegmentsTouch(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    const float d1 = Cross(q2 - q1, p1 - q1);
    const float d2 = Cross(q2 - q1, p2 - q1);
    const float d3 = Cross(p2 - p1, q1 - p1);
    const float d4 = Cross(p2 - p1, q2 - p1);
    // A true crossing has each segment's ends strictly on opposite sides of the other. For
    // (0,0)-(2,2) and (0,2)-(2,0), d1 to d4 are -4, 4, 4, -4. Zeros mean an end lies on the
    // other's line and are handled below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return true;
    }
    // Only a bounding box test; it is enough because the callers have already found p to be on the
    // line through a and b.
    auto on_segment = [](Vec2 a, Vec2 b, Vec2 p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
               std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    };
    if (d1 == 0 && on_segment(q1, q2, p1)) return true;
    if (d2 == 0 && on_segment(q1, q2, p2)) return true;
    if (d3 == 0 && on_segment(p1, p2, q1)) return true;
    if (d4 == 0 && on_segment(p1, p2, q2)) return true;
    return false;
}

// Triangles as index triples into `points` (counter-clockwise), or empty when no ear is found.
std::vector<std::vector<int>> EarClip(const std::vector<Vec2>& points) {
    std::vector<int> remaining(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) remaining[i] = static_cast<int>(i);
    std::vector<std::vector<int>> triangles;
    // Each round removes one corner, so n points end as n - 2 triangles.
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            const int ia = remaining[(i + n - 1) % n];
            const int ib = remaining[i];
            const int ic = remaining[(i + 1) % n];
            const Vec2 a = points[static_cast<std::size_t>(ia)];
            const Vec2 b = points[static_cast<std::size_t>(ib)];
            const Vec2 c = points[static_cast<std::size_t>(ic)];
            // Only a left turn can be an ear; at a right turn the triangle would lie outside the
            // outline.
            if (Turn(a, b, c) <= 0) continue;
            bool empty = true;
            for (int other : remaining) {
                if (other == ia || other == ib || other == ic) continue;
                if (InTriangle(points[static_cast<std::size_t>(other)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase made n and the positions stale, so the search starts afresh.
            break;
        }
        // Triangles already cut are thrown away, so the caller never gets a partial cover.
        if (!clipped) return {};
    }
    triangles.push_back(remaining);
    return triangles;
}

bool ConvexIndices(const std::vector<Vec2>& points, const std::vector<int>& piece) {
    const std::size_t n = piece.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = points[static_cast<std::size_t>(piece[(i + n - 1) % n])];
        const Vec2 b = points[static_cast<std::size_t>(piece[i])];
        const Vec2 c = points[static_cast<std::size_t>(piece[(i + 1) % n])];
        // The tolerance keeps a tiny right turn from rounding from rejecting a piece.
        if (Turn(a, b, c) < 0 && !Straight(a, b, c)) return false;
    }
    return true;
}

// Merges two pieces that share the edge i -> j (in `p`; j -> i in `q`), or returns empty.
std::vector<int> MergeAcross(const std::vector<int>& p, const std::vector<int>& q, int i, int j) {
    // Both loops are turned so that the shared edge closes them, then joined without repeating its
    // ends. With p = {0,1,2}, q = {0,2,3}, i = 2, j = 0: a = {0,1,2}, b = {2,3,0}, and the result
    // is {0,1,2,3}.
    auto rotated = [](const std::vector<int>& v, int start) {
        auto it = std::find(v.begin(), v.end(), start);
        std::vector<int> out(it, v.end());
        out.insert(out.end(), v.begin(), it);
        return out;
    };
    std::vector<int> a = rotated(p, j);  // j ... i
    std::vector<int> b = rotated(q, i);  // i ... j
    if (a.back() != i || b.back() != j) return {};
    std::vector<int> merged = a;
    merged.insert(merged.end(), b.begin() + 1, b.end() - 1);
    return merged;
}

}  // namespace

// Sums the cross products of successive points; a counter-clockwise unit square gives 2, and an
// empty polygon 0.
float ConvexDecomposition::SignedArea2(const std::vector<Vec2>& polygon) {
    float area = 0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) area += Cross(polygon[i], polygon[(i + 1) % n]);
    return area;
}

// Needs counter-clockwise input: a clockwise square has only right turns and yields false. Only
// turns are tested, so a star that winds twice would pass; Split rules that out beforehand.
bool ConvexDecomposition::IsConvex(const std::vector<Vec2>& polygon) {
    std::vector<int> all(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) all[i] = static_cast<int>(i);
    return ConvexIndices(polygon, all);
}

bool ConvexDecomposition::SelfIntersects(const std::vector<Vec2>& polygon) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Edge i runs from point i to i + 1, so the first and last edges are neighbours as
            // well.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (SegmentsTouch(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

ConvexDecomposition::Result ConvexDecomposition::Split(std::vector<Vec2> polygon,
                                                       int max_vertices) {
    Result result;
    if (SignedArea2(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
    if (SelfIntersects(polygon)) {
        result.error = "the outline crosses itself";
        return result;
    }
    polygon = DropStraightPoints(std::move(polygon));
    if (IsConvex(polygon) && static_cast<int>(polygon.size()) <= max_vertices) {
        result.pieces.push_back(std::move(polygon));
        return result;
    }
    std::vector<std::vector<int>> pieces = EarClip(polygon);
    if (pieces.empty()) {
        result.error = "the outline cannot be split into convex pieces";
        return result;
    }
    // Merge neighbours while the union stays convex and small enough; the first merge found is
    // taken, so the result depends only on the input order.
    bool merged_any = true;
    // Every merge removes one piece, so this ends. The search restarts each time because the piece
    // list has changed.
    while (merged_any) {
        merged_any = false;
        for (std::size_t a = 0; a < pieces.size() && !merged_any; ++a) {
            for (std::size_t b = a + 1; b < pieces.size() && !merged_any; ++b) {
                const auto& p = pieces[a];
                const auto& q = pieces[b];
                // The two ends of the shared edge are in both pieces: two triangles make 3 + 3 - 2
                // = 4 points.
                if (p.size() + q.size() - 2 > static_cast<std::size_t>(max_vertices)) continue;
                for (std::size_t k = 0; k < p.size(); ++k) {
                    const int i = p[k];
                    const int j = p[(k + 1) % p.size()];
                    auto qi = std::find(q.begin(), q.end(), j);
                    // Both pieces are counter-clockwise, so the shared edge runs i to j in p and
                    // must run j to i in q.
                    if (qi == q.end() ||
                        q[static_cast<std::size_t>((qi - q.begin() + 1)) % q.size()] != i) {
                        continue;
                    }
                    std::vector<int> merged = MergeAcross(p, q, i, j);
                    if (merged.empty() || !ConvexIndices(polygon, merged)) continue;
                    // From here p and q no longer refer to the pieces compared, so the loops must
                    // be left. As b is greater than a, the erase does not move the merged piece.
                    pieces[a] = std::move(merged);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
                    merged_any = true;
                    break;
                }
            }
        }
    }
    for (const auto& piece : pieces) {
        std::vector<Vec2> points;
        for (int index : piece) points.push_back(polygon[static_cast<std::size_t>(index)]);
        // A corner that bends in the outline can be straight within one piece, so each is cleaned
        // again.
        result.pieces.push_back(DropStraightPoints(std::move(points)));
    }
    return result;
}

}  // namespace engine
