#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

/// A polyline (beams, the hammer's chain). Template fields: "points" (world units when
/// "use_world_space", else local to the object), "width" (world units), "end_width" (negative:
/// same as width), "color", "end_color" (colour at the last point; unset: same as color),
/// "loop" (closes the line), "sorting_order".
class LineRenderer final : public Renderer {
    ENGINE_COMPONENT(LineRenderer)

public:
    void Fields(FieldVisitor& v) override;

    int position_count() const { return static_cast<int>(points_.size()); }
    /// Resizes the point list (new points at the origin).
    void set_position_count(int count);
    /// Sets point `index`; ignored when out of range.
    void SetPosition(int index, const Vec3& point);
    /// Point `index`, or the origin when out of range.
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& points() const { return points_; }

    float width() const { return width_; }
    void set_width(float width) { width_ = width; }
    const Color& color() const { return color_; }
    /// Sets the colour of the whole line.
    void set_color(const Color& color) {
        color_ = color;
        end_color_ = kSameColor;
    }
    bool use_world_space() const { return use_world_space_; }
    void set_use_world_space(bool world) { use_world_space_ = world; }

    WorldRect bounds() const override;
    void Draw(RenderContext& context) override;

private:
    Vec2 WorldPoint(const Vec3& p) const;

    std::vector<Vec3> points_;
    float width_ = 0.1f;
    float end_width_ = -1;
    Color color_ = Color::White();
    static constexpr Color kSameColor{-1, -1, -1, -1};
    Color end_color_ = kSameColor;
    bool use_world_space_ = true;
    bool loop_ = false;
    std::vector<Vec2> scratch_;
};

}  // namespace engine
