/*
 * Builds point loops for simple shapes and cuts polygons into triangles. The outline builders
 * append to the caller's vector without clearing it, so a reused buffer must be cleared first.
 * Capsules and rounded boxes are chains of arcs, and the straight sides appear where one arc's
 * last point is joined to the next arc's first. Triangulation returns indices rather than points,
 * so a caller can transform the points and still use the same triples.
 */
#include "engine/render/shape_outline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// Twice the signed area of triangle abc: positive when c lies left of the line from a to b (y up),
// zero when the three are in line.
float Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on an edge count as inside, so that an ear touching another vertex is refused.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Emits segments + 1 points, both ends included. `segments` is a divisor and must be at least 1,
// which the callers ensure by clamping.
void Arc(Vec2 center, float radius, float from, float to, int segments, std::vector<Vec2>& out) {
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(center.x + std::cos(a) * radius, center.y + std::sin(a) * radius);
    }
}

}  // namespace

int ShapeOutline::CircleSegments(float radius_pixels) {
    // Aims at about 4 px of arc per segment: a radius of 50 px gives 78.5, so 79. Small circles
    // are held at 12 and large ones at 160.
    const int n = static_cast<int>(std::ceil(kTau * std::abs(radius_pixels) / 4.0f));
    return std::clamp(n, 12, 160);
}

void ShapeOutline::Box(Vec2 c, Vec2 size, std::vector<Vec2>& out) {
    const Vec2 h = size * 0.5f;
    out.emplace_back(c.x - h.x, c.y - h.y);
    out.emplace_back(c.x + h.x, c.y - h.y);
    out.emplace_back(c.x + h.x, c.y + h.y);
    out.emplace_back(c.x - h.x, c.y + h.y);
}

void ShapeOutline::Ellipse(Vec2 c, Vec2 radii, int segments, std::vector<Vec2>& out) {
    segments = std::max(3, segments);
    // Stops before the full turn, because the loop closes itself and a repeated first point would
    // add an edge of no length.
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(c.x + std::cos(a) * radii.x, c.y + std::sin(a) * radii.y);
    }
}

void ShapeOutline::Capsule(Vec2 c, Vec2 size, int segments, std::vector<Vec2>& out) {
    const int per_cap = std::max(2, segments / 2);
    const float pi = kTau / 2;
    if (size.y >= size.x) {
        const float r = size.x * 0.5f;
        // Distance from the centre to each cap's centre. A size of 2 x 6 gives r = 1 and reach =
        // 2; equal sides give 0, and the caps form a circle.
        const float reach = std::max(0.0f, size.y * 0.5f - r);
        Arc({c.x, c.y - reach}, r, pi, 2 * pi, per_cap, out);
        Arc({c.x, c.y + reach}, r, 0, pi, per_cap, out);
    } else {
        const float r = size.y * 0.5f;
        const float reach = std::max(0.0f, size.x * 0.5f - r);
        Arc({c.x + reach, c.y}, r, -pi / 2, pi / 2, per_cap, out);
        Arc({c.x - reach, c.y}, r, pi / 2, 3 * pi / 2, per_cap, out);
    }
}

void ShapeOutline::RoundedBox(Vec2 c, Vec2 size, float radius, int segments,
                              std::vector<Vec2>& out) {
    const Vec2 h = glm::abs(size) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
    if (r <= 0) return Box(c, size, out);
    const int per_corner = std::max(1, segments / 4);
    const float q = kTau / 4;
    // Bottom right, top right, top left, bottom left: each quarter turn starts at the angle where
    // the last one ended, which keeps the loop counter-clockwise.
    Arc({c.x + h.x - r, c.y - h.y + r}, r, -q, 0, per_corner, out);
    Arc({c.x + h.x - r, c.y + h.y - r}, r, 0, q, per_corner, out);
    Arc({c.x - h.x + r, c.y + h.y - r}, r, q, 2 * q, per_corner, out);
    Arc({c.x - h.x + r, c.y - h.y + r}, r, 2 * q, 3 * q, per_corner, out);
}

float ShapeOutline::SignedArea2(std::span<const Vec2> p) {
    float area = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<int> ShapeOutline::Triangulate(std::span<const Vec2> polygon) {
    std::vector<int> triangles;
    const int n = static_cast<int>(polygon.size());
    if (n < 3) return triangles;
    // Work on a counter-clockwise index loop, whatever the designer's winding.
    std::vector<int> loop(n);
    for (int i = 0; i < n; ++i) loop[i] = i;
    // Only the index loop is reversed, so the triples still refer to the caller's own order.
    if (SignedArea2(polygon) < 0) std::reverse(loop.begin(), loop.end());
    triangles.reserve(static_cast<std::size_t>(n - 2) * 3);

    int guard = 0;
    std::size_t i = 0;
    // The guard ends the search when no corner can be clipped, as may happen with a self-crossing
    // outline; the triangles found so far are then returned.
    while (loop.size() > 3 && guard < 4 * n * n) {
        ++guard;
        const std::size_t m = loop.size();
        const int ia = loop[(i + m - 1) % m], ib = loop[i % m], ic = loop[(i + 1) % m];
        const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
        bool ear = Cross(a, b, c) > 0;
        for (std::size_t k = 0; ear && k < m; ++k) {
            const int ik = loop[k];
            if (ik == ia || ik == ib || ik == ic) continue;
            if (InTriangle(polygon[ik], a, b, c)) ear = false;
        }
        if (ear) {
            // For the unit square 0, 1, 2, 3 the first ear is (3, 0, 1), and the remaining loop 1,
            // 2, 3 becomes the last triangle.
            triangles.insert(triangles.end(), {ia, ib, ic});
            loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i % m));
            // After the erase, the next corner has moved into slot i; the modulo wraps when the
            // erased one was last.
            i = i % loop.size();
        } else if (Cross(a, b, c) == 0) {
            // A collinear middle point adds nothing; dropping it keeps the clipper moving.
            loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i % m));
            i = i % loop.size();
        } else {
            i = (i + 1) % m;
        }
    }
    if (loop.size() == 3) triangles.insert(triangles.end(), {loop[0], loop[1], loop[2]});
    return triangles;
}

}  // namespace engine
