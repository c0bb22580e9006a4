#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"

namespace engine {

/// Space kept free inside a layout group's rectangle, canvas units.
struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    void Fields(FieldVisitor& visitor);
};

/// Base of the layout groups: places the object's active children (their anchors are set to the
/// group's top-left corner, their anchored positions and sizes written) each time the UI is laid
/// out, parents first. Inactive children are skipped and leave no gap.
class LayoutGroup : public Component {
public:
    static constexpr const char* kTypeName = "LayoutGroup";

    Padding padding;
    /// Where the block of children sits when it is smaller than the area inside the padding.
    TextAnchor child_alignment = TextAnchor::UpperLeft;
    /// Sizes the group itself to wrap its children along the axis the children grow in (height
    /// of a vertical group, width of a horizontal one, the growing side of a grid): content of
    /// a scroll view.
    bool fit_to_content = false;

    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& visitor) override;
    void Awake() override;

    /// The children it places: active, with a RectTransform, in hierarchy order.
    std::vector<RectTransform*> LayoutChildren() const;
    /// Lays out the children; with `fit_to_content` first sizes the group. Called by the UI
    /// system after the group's own rectangle has been laid out.
    void LayoutNow();

protected:
    /// The content size along each axis, padding included.
    virtual Vec2 ContentSize(const UiRect& area,
                             const std::vector<RectTransform*>& children) const = 0;
    /// Which axes `fit_to_content` sizes: bit 0 x, bit 1 y.
    virtual int FitAxes() const = 0;
    virtual void Arrange(const UiRect& area, const std::vector<RectTransform*>& children) = 0;

    /// Puts a child at `offset` from the group's top-left corner (x right, y down) with `size`.
    static void PlaceChild(RectTransform& child, Vec2 offset, Vec2 size);
    /// A row (axis 0) or column (axis 1) of children, shared by the two line groups.
    void ArrangeLine(const UiRect& area, const std::vector<RectTransform*>& children, int axis,
                     float spacing, bool control_width, bool control_height);
    Vec2 LineContentSize(const std::vector<RectTransform*>& children, int axis,
                         float spacing) const;
};

}  // namespace engine
