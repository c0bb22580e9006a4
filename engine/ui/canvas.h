#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class RectTransform;

/// How a canvas picks its scale from the window's shape.
enum class CanvasScaleMode {
    /// `match` blends width and height matching (0 width, 1 height) in log space.
    MatchWidthOrHeight,
    /// The whole reference grid always fits: the scale of whichever side is tighter, and the
    /// other side gains canvas units. A 1920 x 1080 grid spans 1920 x 1440 units at 4:3 and
    /// 2520 x 1080 at 21:9; screens anchored to its edges and corners follow the window.
    Expand,
};

/// A screen-space overlay: the root of a UI tree, drawn over the world. Its children are laid
/// out on a reference grid of `reference_resolution` canvas units that is scaled to the window:
///
///   scale = exp(lerp(ln(width / ref.x), ln(height / ref.y), match))
///
/// With the default `match` = 1 the canvas always spans 1080 units of height and gains or loses
/// width with the window's shape. Landscape phones are wider than 16:9 (19.5:9 and more), so
/// matching height keeps every screen's vertical layout intact and gives the extra width to the
/// edges; at 16:9 (1280 x 720, 1920 x 1080) every match gives the same result.
///
/// The canvas places its own Transform at the window's centre in screen pixels (y up) with a
/// uniform scale of `scale_factor()`, so its children's Transforms are in canvas units and their
/// world positions are screen pixels. Canvases are drawn in `sorting_order` (lower first), ties
/// in hierarchy order; inside a canvas, objects are drawn in hierarchy order (later on top).
/// A Canvas under another Canvas is laid out and drawn as part of its parent's tree.
class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)

public:
    /// Canvas units of the design grid.
    Vec2 reference_resolution{1920, 1080};
    CanvasScaleMode scale_mode = CanvasScaleMode::MatchWidthOrHeight;
    /// With MatchWidthOrHeight: 0 match width, 1 match height, between a blend in log space.
    float match = 1.0f;
    /// Canvases with a higher order are drawn above and hit first.
    int sorting_order = 0;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    /// Fits the canvas to the UI system's screen at once.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The scale from canvas units to pixels for a window of `screen` pixels.
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    static float ScaleFor(Vec2 screen, Vec2 reference, CanvasScaleMode mode, float match);
    /// Pixels per canvas unit at the latest layout.
    float scale_factor() const { return scale_factor_; }
    /// The window size in pixels at the latest layout.
    Vec2 screen_size() const { return screen_size_; }
    /// The canvas size in canvas units (window size / scale).
    Vec2 size() const;
    /// False for a canvas under another canvas.
    bool is_root() const;
    RectTransform* rect_transform() const;

    /// Fits the canvas to a window of `screen` pixels: scale, size and its Transform. Called by
    /// the UI system before each layout.
    void ApplyScreen(Vec2 screen);

    /// Enabled canvases in the order they were enabled.
    static std::vector<Canvas*> active_canvases();
    /// The listed canvases as handles, some possibly dead (no copy).
    static const std::vector<Ref<Canvas>>& listed_canvases();
    /// The root canvas above `object` (itself included), or null.
    static Canvas* RootOf(const GameObject* object);

private:
    float scale_factor_ = 1.0f;
    Vec2 screen_size_{0};
    bool listed_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasScaleMode, {"match_width_or_height", 0}, {"expand", 1});
