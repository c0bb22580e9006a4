/*
 * Draws a line through a list of points, with width and colour running from start to end. Draw and
 * bounds both map points through WorldPoint, so they agree on the space, and both treat fewer than
 * two points as no line.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_builder.h"

namespace engine {

void LineRenderer::Fields(FieldVisitor& v) {
    v("points", points_);
    v("width", width_);
    v("end_width", end_width_);
    v("color", color_);
    v("end_color", end_color_);
    v("use_world_space", use_world_space_);
    v("loop", loop_);
    RendererFields(v);
}

void LineRenderer::set_position_count(int count) {
    // Growing keeps the existing points and adds new ones at zero; a negative count empties the
    // list.
    points_.resize(static_cast<std::size_t>(std::max(0, count)), Vec3(0));
}

void LineRenderer::SetPosition(int index, const Vec3& point) {
    // An index out of range is ignored here, and GetPosition answers it with zero.
    if (index >= 0 && index < position_count()) points_[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= position_count()) return Vec3(0);
    return points_[static_cast<std::size_t>(index)];
}

Vec2 LineRenderer::WorldPoint(const Vec3& p) const {
    return use_world_space_ ? Vec2(p) : Vec2(transform()->TransformPoint(p));
}

WorldRect LineRenderer::bounds() const {
    WorldRect rect;
    if (points_.size() < 2) return rect;
    for (const Vec3& p : points_) rect.Encapsulate(WorldPoint(p));
    // A negative end width means the start width in Draw, and max gives the same here: 2 and -1
    // yield 1.
    const float half = std::max(width_, end_width_) * 0.5f;
    rect.min -= Vec2(half);
    rect.max += Vec2(half);
    return rect;
}

void LineRenderer::Draw(RenderContext& context) {
    if (points_.size() < 2) return;
    // Clearing a member vector keeps its capacity for the next draw.
    scratch_.clear();
    for (const Vec3& p : points_) scratch_.push_back(context.ToScreen(WorldPoint(p)));
    const float start_px = width_ * context.pixels_per_unit;
    const float end_px = (end_width_ < 0 ? width_ : end_width_) * context.pixels_per_unit;
    // Negative alpha marks the end colour as unset, so the line keeps color_ throughout.
    const Color end = end_color_.a < 0 ? color_ : end_color_;
    context.mesh.AddPolyline(scratch_, start_px, end_px, color_, end, loop_);
    context.mesh.Flush(context.device);
}

}  // namespace engine
