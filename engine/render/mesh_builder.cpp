/*
 * Turns shapes into vertices and indices in screen pixels, kept in two growing arrays until Flush
 * hands them to the device as one draw call and empties them. Push adds a single vertex, and the
 * Add methods note the current vertex count first, so their indices stay right when several shapes
 * share the mesh. Soft edges come from pairing a solid vertex with a copy of alpha zero one
 * feather width away and letting the colour blend between them.
 */
#include "engine/render/mesh_builder.h"

#include <cmath>

#include "engine/render/shape_outline.h"

namespace engine {

namespace {

// A quarter turn of the edge direction, same length: (1, 0) becomes (0, -1).
Vec2 Perp(Vec2 d) {
    return {d.y, -d.x};
}

Vec2 SafeNormalize(Vec2 v) {
    const float len = glm::length(v);
    // Repeated points give a zero vector here rather than a division by zero.
    return len > 1e-6f ? v / len : Vec2(0);
}

// Miter direction at a corner between edge normals n0 and n1, scaled so that the offset edge
// stays parallel; long spikes on sharp corners are cut.
Vec2 Miter(Vec2 n0, Vec2 n1) {
    // For a right angle with normals (1, 0) and (0, 1), m is (0.707, 0.707) and d is 0.707, so the
    // result is (1, 1). The floor of 0.5 limits its length to 2.
    Vec2 m = SafeNormalize(n0 + n1);
    // Opposite normals cancel out and leave no direction between them, so the second edge's normal
    // stands in.
    if (m == Vec2(0)) return n1;
    const float d = glm::dot(m, n1);
    return m / std::max(d, 0.5f);
}

}  // namespace

int MeshBuilder::Push(Vec2 p, SDL_Color c, Vec2 uv) {
    vertices_.push_back(Vertex{{p.x, p.y}, c, {uv.x, uv.y}});
    return static_cast<int>(vertices_.size()) - 1;
}

void MeshBuilder::AddFilled(std::span<const Vec2> loop, const Color& color,
                            std::span<const int> triangles, float feather) {
    const int n = static_cast<int>(loop.size());
    // Fewer than three points enclose no area, and the mesh is left as it was.
    if (n < 3) return;
    // Screen y is down, so a loop that is counter-clockwise in the world has negative area here;
    // the sign decides which side of each edge is outside.
    const float side = ShapeOutline::SignedArea2(loop) > 0 ? -1.0f : 1.0f;
    normals_.resize(n);
    for (int i = 0; i < n; ++i) {
        normals_[i] = SafeNormalize(Perp(loop[(i + 1) % n] - loop[i])) * side;
    }
    const SDL_Color solid = ToSdlColor(color);
    SDL_Color faded = solid;
    faded.a = 0;
    const int base = static_cast<int>(vertices_.size());
    const float half = feather * 0.5f;
    for (int i = 0; i < n; ++i) {
        const Vec2 m = feather > 0 ? Miter(normals_[(i + n - 1) % n], normals_[i]) : Vec2(0);
        Push(loop[i] - m * half, solid);
        if (feather > 0) Push(loop[i] + m * half, faded);
    }
    const int stride = feather > 0 ? 2 : 1;
    // Index of the solid vertex of loop point i. With a feather the vertices alternate solid and
    // faded, hence the stride of 2; the modulo lets i + 1 wrap at the last point.
    auto inner = [&](int i) { return base + (i % n) * stride; };
    if (triangles.empty()) {
        for (int i = 1; i + 1 < n; ++i)
            indices_.insert(indices_.end(), {inner(0), inner(i), inner(i + 1)});
    } else {
        for (int t : triangles) indices_.push_back(inner(t));
    }
    if (feather > 0) {
        // A quad per edge joins the solid pair to the faded pair, which sits one index further on.
        for (int i = 0; i < n; ++i) {
            const int a = inner(i), b = inner(i + 1);
            indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
}

void MeshBuilder::AddTexturedQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color) {
    const SDL_Color c = ToSdlColor(color);
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) Push(corners[i], c, uvs[i]);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::AddPolyline(std::span<const Vec2> points, float start_width, float end_width,
                              const Color& start, const Color& end, bool closed, float feather) {
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    std::vector<float>& along = along_;
    along.assign(static_cast<std::size_t>(n), 0.0f);
    // Distance travelled up to each point, so width and colour blend by length and not by point
    // count.
    for (int i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    // Points that all coincide give length 0; dividing by 1 instead keeps t at 0.
    const float total = along[n - 1] > 0 ? along[n - 1] : 1;
    const int segments = closed ? n : n - 1;
    auto dir = [&](int s) { return SafeNormalize(points[(s + 1) % n] - points[s % n]); };
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        Vec2 normal;
        if (!closed && i == 0) {
            normal = Perp(dir(0));
        } else if (!closed && i == n - 1) {
            normal = Perp(dir(n - 2));
        } else {
            // Inner points, and both ends of a closed line, share one mitred normal between their
            // two segments, so neighbouring quads meet without a gap.
            normal = Miter(Perp(dir((i + n - 1) % n)), Perp(dir(i)));
        }
        const float t = along[i] / total;
        float width = start_width + (end_width - start_width) * t;
        Color c = LerpColor(start, end, t);
        // Thinner than a pixel still shows, fainter, rather than vanishing between pixels.
        if (width < 1) {
            c.a *= std::max(width, 0.0f);
            width = 1;
        }
        const SDL_Color solid = ToSdlColor(c);
        SDL_Color faded = solid;
        faded.a = 0;
        const float h = width * 0.5f;
        // Four vertices across the line. Width 4 with feather 1 puts them at 2.5, 1.5, -1.5 and
        // -2.5 pixels; width 1 brings the two solid ones together on the centre line.
        Push(points[i] + normal * (h + feather * 0.5f), faded);
        Push(points[i] + normal * (h - feather * 0.5f), solid);
        Push(points[i] - normal * (h - feather * 0.5f), solid);
        Push(points[i] - normal * (h + feather * 0.5f), faded);
    }
    for (int s = 0; s < segments; ++s) {
        // Three quads per segment: soft edge, solid core, soft edge. The modulo ties the last
        // segment of a closed line back to the first point.
        const int a = base + s * 4, b = base + ((s + 1) % n) * 4;
        for (int k = 0; k < 3; ++k) {
            indices_.insert(indices_.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
        }
    }
}

void MeshBuilder::Flush(RenderDevice& device, const Texture* texture) {
    device.DrawGeometry(texture, vertices_, indices_);
    Clear();
}

}  // namespace engine
