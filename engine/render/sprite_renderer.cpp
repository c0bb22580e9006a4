/*
 * Draws a sprite texture or a filled geometric shape, placed by the object's transform. Size and
 * pivot give a local box, from which both the bounds and the drawn corners or outline are derived,
 * so the two stay in step; a polygon uses its own points instead. Points go from local to world to
 * screen space on the CPU before they reach the shared mesh, which is flushed at the end of each
 * draw.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/assets.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_cache.h"

namespace engine {

namespace {
Vec2 ToWorld(const Mat4& m, Vec2 local) {
    // The w of 1 makes the matrix's translation apply; the resulting z is dropped.
    return Vec2(m * Vec4(local.x, local.y, 0, 1));
}
}  // namespace

void SpriteRenderer::Fields(FieldVisitor& v) {
    v("sprite", sprite_);
    v("shape", shape_);
    v("size", size_);
    v("pivot", pivot_);
    v("corner_radius", corner_radius_);
    v("points", points_);
    v("color", color_);
    v("flip_x", flip_x_);
    v("flip_y", flip_y_);
    RendererFields(v);
}

Vec2 SpriteRenderer::drawn_size() const {
    // One axis other than zero is enough to use the set size as it stands: (2, 0) stays flat and
    // does not fall back to the sprite's own size.
    if (size_.x != 0 || size_.y != 0) return size_;
    if (shape_ == ShapeKind::Sprite) return sprite_ ? sprite_->world_size() : Vec2(0);
    return Vec2(1);
}

void SpriteRenderer::LocalOutline(int segments, std::vector<Vec2>& out) const {
    const Vec2 size = drawn_size();
    // The pivot is the fraction of the box that sits on the object's origin. With pivot (0.5, 0)
    // and size 2 x 4 the centre is (0, 2), so the shape stands on the origin.
    const Vec2 center = (Vec2(0.5f) - pivot_) * size;
    switch (shape_) {
        case ShapeKind::Sprite:
        case ShapeKind::Box:
            ShapeOutline::Box(center, size, out);
            break;
        case ShapeKind::Circle:
            ShapeOutline::Ellipse(center, size * 0.5f, segments, out);
            break;
        case ShapeKind::Capsule:
            ShapeOutline::Capsule(center, size, segments, out);
            break;
        case ShapeKind::RoundedBox:
            ShapeOutline::RoundedBox(center, size, corner_radius_, segments, out);
            break;
        case ShapeKind::Polygon:
            // Size and pivot play no part here: the points are already local positions.
            out.insert(out.end(), points_.begin(), points_.end());
            break;
    }
}

WorldRect SpriteRenderer::bounds() const {
    WorldRect rect;
    if (shape_ == ShapeKind::Sprite && !sprite_) return rect;
    const Mat4& m = transform()->local_to_world();
    if (shape_ == ShapeKind::Polygon) {
        for (Vec2 p : points_) rect.Encapsulate(ToWorld(m, p));
        return rect;
    }
    const Vec2 size = drawn_size();
    const Vec2 c = (Vec2(0.5f) - pivot_) * size;
    const Vec2 h = glm::abs(size) * 0.5f;
    // All four corners are needed because rotation changes which are outermost: a unit square
    // turned by 45 degrees is about 1.41 wide. Curved shapes use their box too, so their bounds
    // may be larger than what is drawn.
    for (Vec2 corner : {Vec2(-h.x, -h.y), Vec2(h.x, -h.y), Vec2(h.x, h.y), Vec2(-h.x, h.y)}) {
        rect.Encapsulate(ToWorld(m, c + corner));
    }
    return rect;
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (color_.a <= 0) return;
    if (shape_ == ShapeKind::Sprite) return DrawSprite(context);

    const Mat4& m = transform()->local_to_world();
    const Vec2 size = drawn_size();
    // The first two matrix columns are the local x and y axes in world space, so their lengths are
    // the scales. The larger one is used so that a stretched circle still gets enough segments.
    const float scale = std::max(glm::length(Vec2(m[0])), glm::length(Vec2(m[1])));
    // A size of 2 x 1 at scale 1.5 and 40 px per unit gives 60 px, and so 95 segments.
    const float radius_px = std::max(size.x, size.y) * 0.5f * scale * context.pixels_per_unit;
    // LocalOutline appends, so the last draw's points must go first; clearing keeps the storage
    // for reuse.
    scratch_.clear();
    LocalOutline(ShapeOutline::CircleSegments(radius_px), scratch_);
    std::span<const int> triangles;
    if (shape_ == ShapeKind::Polygon) {
        // Compared with a copy of the points last triangulated, so the costly clipping runs only
        // after an edit. Moving, turning or zooming leaves the indices valid.
        if (points_ != triangulated_points_) {
            triangulated_points_ = points_;
            triangles_ = ShapeOutline::Triangulate(points_);
        }
        triangles = triangles_;
    }
    // Converted in place and in order, so the triangle indices still match.
    for (Vec2& p : scratch_) p = context.ToScreen(ToWorld(m, p));
    context.mesh.AddFilled(scratch_, color_, triangles);
    context.mesh.Flush(context.device);
}

void SpriteRenderer::DrawSprite(RenderContext& context) {
    if (!sprite_) return;
    const Mat4& m = transform()->local_to_world();
    const Vec2 size = drawn_size();
    const Vec2 c = (Vec2(0.5f) - pivot_) * size;
    const Vec2 h = size * 0.5f;
    // Top left, top right, bottom right, bottom left in local space; `uvs` below must keep the
    // same order.
    const Vec2 corners[4] = {
        context.ToScreen(ToWorld(m, c + Vec2(-h.x, h.y))),
        context.ToScreen(ToWorld(m, c + Vec2(h.x, h.y))),
        context.ToScreen(ToWorld(m, c + Vec2(h.x, -h.y))),
        context.ToScreen(ToWorld(m, c + Vec2(-h.x, -h.y))),
    };
    // Measured between screen corners, so object scale and camera zoom are included and rotation
    // does not matter: an edge of (30, 40) is 50 px long.
    const float width_px = glm::length(corners[1] - corners[0]);
    const float height_px = glm::length(corners[3] - corners[0]);
    const Texture* texture = context.device.sprites().Get(*sprite_, width_px, height_px);
    if (!texture) return;
    // Flipping swaps texture coordinates and leaves the corners alone, so the bounds and the pivot
    // do not change.
    const float u0 = flip_x_ ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = flip_y_ ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    context.mesh.AddTexturedQuad(corners, uvs, color_);
    context.mesh.Flush(context.device, texture);
}

}  // namespace engine
