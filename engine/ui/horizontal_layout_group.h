#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

/// Lines its active children up left to right, `spacing` canvas units apart. Each child keeps its
/// own width unless `child_control_width` shares the inner width out evenly; its height is its
/// own (placed by `child_alignment`) unless `child_control_height` stretches it to the inner
/// height.
class HorizontalLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)

public:
    float spacing = 0;
    bool child_control_width = false;
    bool child_control_height = false;

    void Fields(FieldVisitor& visitor) override;

protected:
    Vec2 ContentSize(const UiRect& area,
                     const std::vector<RectTransform*>& children) const override;
    int FitAxes() const override { return 1; }
    void Arrange(const UiRect& area, const std::vector<RectTransform*>& children) override;
};

}  // namespace engine
