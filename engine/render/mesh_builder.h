#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace engine {

/// Collects triangles in screen pixels for one draw call. Filled shapes and lines get a soft
/// edge of `feather` pixels (alpha fading to zero), which is how geometry is anti-aliased.
class MeshBuilder {
public:
    /// Soft edge width in pixels.
    static constexpr float kFeather = 1.0f;

    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    bool empty() const { return indices_.empty(); }
    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const int> indices() const { return indices_; }

    /// A filled loop of screen points. `triangles` index the loop (from
    /// ShapeOutline::Triangulate); empty means the loop is convex and is filled as a fan.
    void AddFilled(std::span<const Vec2> loop, const Color& color,
                   std::span<const int> triangles = {}, float feather = kFeather);
    /// A textured quad: corners in order top-left, top-right, bottom-right, bottom-left of the
    /// image, with the matching texture coordinates.
    void AddTexturedQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color);
    /// A polyline whose width (pixels) and colour blend from the first point's to the last's
    /// along its length.
    void AddPolyline(std::span<const Vec2> points, float start_width, float end_width,
                     const Color& start, const Color& end, bool closed = false,
                     float feather = kFeather);

    /// Sends what was collected to the device (with `texture`, or none) and clears.
    void Flush(RenderDevice& device, const Texture* texture = nullptr);

private:
    int Push(Vec2 p, SDL_Color c, Vec2 uv = Vec2(0));
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> normals_;
    std::vector<float> along_;
};

}  // namespace engine
