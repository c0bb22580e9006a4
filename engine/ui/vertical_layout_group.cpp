/*
 * Measures and places a column by passing axis 1 to the line helpers; both calls must use the same
 * axis and spacing, or the measured size would not match the placed children.
 */
#include "engine/ui/vertical_layout_group.h"

#include "engine/core/field_visitor.h"

namespace engine {

void VerticalLayoutGroup::Fields(FieldVisitor& v) {
    // Without this call the base group's fields would not be visited.
    LayoutGroup::Fields(v);
    v("spacing", spacing);
    v("child_control_width", child_control_width);
    v("child_control_height", child_control_height);
}

Vec2 VerticalLayoutGroup::ContentSize(const UiRect&,
                                      const std::vector<RectTransform*>& children) const {
    return LineContentSize(children, 1, spacing);
}

void VerticalLayoutGroup::Arrange(const UiRect& area, const std::vector<RectTransform*>& children) {
    ArrangeLine(area, children, 1, spacing, child_control_width, child_control_height);
}

}  // namespace engine
