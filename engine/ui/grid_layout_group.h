#pragma once

#include "engine/core/enum_names.h"
#include "engine/ui/layout_group.h"

namespace engine {

/// Places its active children in a grid of equal cells (`cell_size`, `spacing` apart), filling
/// rows (start_axis Horizontal) or columns from `start_corner`. The number of columns comes from
/// the width that fits (Flexible) or from `constraint_count`.
class GridLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)

public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cell_size{100, 100};
    Vec2 spacing{0, 0};
    Corner start_corner = Corner::UpperLeft;
    Axis start_axis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraint_count = 2;

    void Fields(FieldVisitor& visitor) override;

    /// Columns and rows used for `count` children in an area of `area_size` canvas units.
    std::pair<int, int> GridShape(Vec2 area_size, int count) const;

protected:
    Vec2 ContentSize(const UiRect& area,
                     const std::vector<RectTransform*>& children) const override;
    int FitAxes() const override;
    void Arrange(const UiRect& area, const std::vector<RectTransform*>& children) override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Corner, {"UpperLeft", 0}, {"UpperRight", 1},
                  {"LowerLeft", 2}, {"LowerRight", 3})
ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Axis, {"Horizontal", 0}, {"Vertical", 1})
ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Constraint, {"Flexible", 0}, {"FixedColumnCount", 1},
                  {"FixedRowCount", 2})
