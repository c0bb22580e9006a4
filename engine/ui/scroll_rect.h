#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// A scroll view: `content` (a child of `viewport`, usually sized by a layout group with
/// fit_to_content) moves inside the clipped `viewport` when the pointer drags it or the mouse
/// wheel turns over it. The content is held inside the viewport's bounds: when it is taller than
/// the viewport it can move until its bottom edge reaches the viewport's bottom; when shorter it
/// stays at the top. After a drag it glides on (inertia), on real time.
class ScrollRect final : public Component, public PointerHandler {
    ENGINE_COMPONENT(ScrollRect)

public:
    Ref<RectTransform> content;
    /// The clipped area; the object's own rectangle when not set. Gets a RectMask2D.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    /// Fraction of the glide speed left after one second.
    float deceleration_rate = 0.135f;
    /// Canvas units moved per wheel notch.
    float scroll_sensitivity = 60;

    unsigned FrameCallMask() const override { return kUpdateCall; }
    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void OnDisable() override;
    void Update() override;

    /// 0 shows the bottom of the content, 1 its top (1 when it all fits).
    float vertical_normalized_position() const;
    void set_vertical_normalized_position(float value);
    /// 0 shows the left of the content, 1 its right (0 when it all fits).
    float horizontal_normalized_position() const;
    void set_horizontal_normalized_position(float value);
    /// Glide speed, canvas units per second.
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    /// Moves the content back inside the viewport's bounds.
    void ClampContent();

    unsigned PointerEvents() const override { return kDragEvents | kScroll; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

private:
    RectTransform* ViewportRect() const;
    /// Content bounds in the viewport's local space.
    UiRect ContentBounds() const;
    /// How far the content must move (canvas units) to be back inside the bounds.
    Vec2 OverflowCorrection(const UiRect& bounds) const;
    void MoveContent(Vec2 delta);
    float PixelsPerUnit() const;

    bool dragging_ = false;
    Vec2 drag_start_content_{0};
    Vec2 drag_start_pointer_{0};
    Vec2 last_content_{0};
    Vec2 velocity_{0};
};

}  // namespace engine
