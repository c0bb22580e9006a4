#pragma once

#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_outline.h"
#include "engine/render/sprite.h"

namespace engine {

/// Draws a sprite, or a simple shape as geometry, on its object.
///
/// Template fields: "sprite" (art path), "shape" (sprite, box, circle, capsule, rounded_box,
/// polygon), "size" (local units; for a sprite [0, 0] means its native size), "pivot" (0..1 of
/// the size, [0.5, 0.5] centre), "corner_radius" (rounded_box, local units), "points" (polygon,
/// local units, either winding), "color" (tint), "flip_x", "flip_y", "sorting_order".
class SpriteRenderer final : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)

public:
    void Fields(FieldVisitor& v) override;

    const AssetRef<Sprite>& sprite() const { return sprite_; }
    void set_sprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
    ShapeKind shape() const { return shape_; }
    void set_shape(ShapeKind shape) { shape_ = shape; }
    /// The tint, multiplied with the art (or the shape's fill).
    const Color& color() const { return color_; }
    void set_color(const Color& color) { color_ = color; }
    /// Size in local units; zero for a sprite means its native world size.
    Vec2 size() const { return size_; }
    void set_size(Vec2 size) { size_ = size; }
    /// The size actually drawn, in local units.
    Vec2 drawn_size() const;
    bool flip_x() const { return flip_x_; }
    void set_flip_x(bool flip) { flip_x_ = flip; }
    bool flip_y() const { return flip_y_; }
    void set_flip_y(bool flip) { flip_y_ = flip; }
    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points) { points_ = std::move(points); }
    float corner_radius() const { return corner_radius_; }
    void set_corner_radius(float radius) { corner_radius_ = radius; }

    WorldRect bounds() const override;
    void Draw(RenderContext& context) override;

private:
    /// The outline in local units for shapes; `segments` for round parts.
    void LocalOutline(int segments, std::vector<Vec2>& out) const;
    void DrawSprite(RenderContext& context);

    AssetRef<Sprite> sprite_;
    ShapeKind shape_ = ShapeKind::Sprite;
    Color color_ = Color::White();
    Vec2 size_{0};
    Vec2 pivot_{0.5f, 0.5f};
    float corner_radius_ = 0.2f;
    bool flip_x_ = false;
    bool flip_y_ = false;
    std::vector<Vec2> points_;
    // Polygon triangulation, redone only when the points change.
    std::vector<Vec2> triangulated_points_;
    std::vector<int> triangles_;
    std::vector<Vec2> scratch_;
};

}  // namespace engine
