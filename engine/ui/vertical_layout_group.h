#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

/// Stacks its active children top to bottom, `spacing` canvas units apart. Each child keeps its
/// own height unless `child_control_height` shares the inner height out evenly; its width is
/// its own (placed by `child_alignment`) unless `child_control_width` stretches it to the inner
/// width.
class VerticalLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)

public:
    float spacing = 0;
    bool child_control_width = false;
    bool child_control_height = false;

    void Fields(FieldVisitor& visitor) override;

protected:
    Vec2 ContentSize(const UiRect& area,
                     const std::vector<RectTransform*>& children) const override;
    int FitAxes() const override { return 2; }
    void Arrange(const UiRect& area, const std::vector<RectTransform*>& children) override;
};

}  // namespace engine
