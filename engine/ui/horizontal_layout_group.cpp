/*
 * Arranges children in a row by passing axis 0 (x) to the line helpers of LayoutGroup, which do
 * the measuring and placing. ContentSize ignores the area, since a row's size follows from its
 * children, spacing and padding alone.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/core/field_visitor.h"

namespace engine {

void HorizontalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing);
    v("child_control_width", child_control_width);
    v("child_control_height", child_control_height);
}

Vec2 HorizontalLayoutGroup::ContentSize(const UiRect&,
                                        const std::vector<RectTransform*>& children) const {
    return LineContentSize(children, 0, spacing);
}

void HorizontalLayoutGroup::Arrange(const UiRect& area,
                                    const std::vector<RectTransform*>& children) {
    ArrangeLine(area, children, 0, spacing, child_control_width, child_control_height);
}

}  // namespace engine
