#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/world_rect.h"

namespace engine {

/// An orthographic 2D camera. Its object's position is the centre of the view; its rotation is
/// not used. It sees everything whatever the z; z only orders drawing (see Renderer).
/// Screen points are pixels of the drawing area, origin top-left, y down.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)

public:
    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Half the view's height in world units (the view size); tweens drive it through these.
    float orthographic_size() const { return orthographic_size_; }
    void set_orthographic_size(float size) { orthographic_size_ = size; }
    /// The colour the frame is cleared to when this is the first camera drawn.
    const Color& background_color() const { return background_color_; }
    void set_background_color(const Color& color) { background_color_ = color; }
    /// Cameras draw in increasing depth; later ones draw over earlier ones.
    int depth() const { return depth_; }
    void set_depth(int depth) { depth_ = depth; }

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    /// Every enabled camera, ordered by depth then creation.
    static std::vector<Camera*> AllCameras();
    /// The same into `out` (cleared first), reusing its storage.
    static void AllCameras(std::vector<Camera*>& out);

    /// Size of the drawing area in pixels that screen points refer to. The render system sets
    /// it every frame; without one it stays at 1280 x 720.
    static void SetScreenSize(int width, int height);
    static Vec2 screen_size();

    /// Screen width over height.
    float aspect() const;
    /// Screen pixels per world unit.
    float pixels_per_unit() const;
    /// The world area the camera sees.
    WorldRect view_rect() const;
    /// A world point in screen pixels; z is the point's z minus the camera's.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// A screen point (pixels) in world units; z is the camera's z plus the point's z.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;

private:
    float orthographic_size_ = 5;
    Color background_color_ = Color::FromBytes(49, 77, 121);
    int depth_ = 0;
};

}  // namespace engine
