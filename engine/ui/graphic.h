#pragma once

#include <span>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace engine {

class RectTransform;

/// What a graphic needs to draw itself. Made by the UI system for each draw.
struct UiDrawContext {
    RenderDevice& device;
    /// Pixels per canvas unit of the root canvas.
    float scale_factor = 1;
    /// Product of the alphas of the canvas groups above the graphic.
    float alpha = 1;
    /// Height of the drawing area in pixels (UI world y-up to screen y-down).
    int screen_height = 0;

    /// A UI world point (pixels, y up) as a screen point (pixels, y down).
    Vec2 ToDevice(Vec2 world) const {
        return {world.x, static_cast<float>(screen_height) - world.y};
    }
};

/// Base of the UI elements that draw (Image, Text): a colour, a raycast switch, and a tint that
/// a Button's colour transition sets (kept apart from `color`, so that game code and the button
/// never overwrite each other). Needs a RectTransform; adds one when it has none.
class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";

    /// Base colour; multiplied with the tint and the canvas groups' alpha when drawn.
    Color color = Color::White();
    /// Whether pointer hits stop at this graphic (and reach the handlers above it).
    bool raycast_target = true;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& visitor) override;
    void Awake() override;

    RectTransform* rect_transform() const;
    /// Colour multiplier of a button's transition; white when no button drives it.
    const Color& tint() const { return tint_; }
    void set_tint(const Color& tint) { tint_ = tint; }
    /// color x tint, alpha also x `alpha`.
    Color DrawColor(float alpha) const;

    /// Whether a UI world point (pixels, y up) hits it: inside its rectangle.
    virtual bool Raycast(Vec2 world_point) const;
    /// Draws it on the device. Called by the UI system in draw order, only while active.
    virtual void Draw(const UiDrawContext& context) = 0;

protected:
    /// A vertex at a point of the graphic's local space.
    static Vertex MakeLocalVertex(const UiDrawContext& context, const Mat4& local_to_world,
                                  Vec2 local, const Color& color, Vec2 uv);

private:
    Color tint_ = Color::White();
};

/// Channel-wise product of two colours.
Color MultiplyColor(const Color& a, const Color& b);

}  // namespace engine
