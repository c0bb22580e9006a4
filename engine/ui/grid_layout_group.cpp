/*
 * Works out how many columns and rows a set of equal cells needs, then places each child in its
 * cell. GridShape decides the shape for both ContentSize, which measures the grid, and Arrange,
 * which fills it. FitAxes picks the side that grows with the child count, so fitting the group to
 * its content leaves alone the side a flexible grid is fitted against.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"

namespace engine {

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("cell_size", cell_size);
    v("spacing", spacing);
    v("start_corner", start_corner);
    v("start_axis", start_axis);
    v("constraint", constraint);
    v("constraint_count", constraint_count);
}

std::pair<int, int> GridLayoutGroup::GridShape(Vec2 area_size, int count) const {
    if (count <= 0) return {0, 0};
    const Vec2 inner = area_size - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    // The last cell has no spacing after it, so one spacing is added to the inner size: 320 units
    // with cells of 100 and spacing 10 give 330 / 110 = 3 cells.
    auto fitting = [&](int axis) {
        const float step = cell_size[axis] + spacing[axis];
        // A step of zero or less cannot be divided by, so the whole count goes on one line.
        if (step <= 0) return count;
        // A small tolerance so that an area sized exactly for n cells takes n.
        return std::max(
            1, static_cast<int>(std::floor((inner[axis] + spacing[axis] + 0.001f) / step)));
    };
    // Rounds up, so 7 children in 3 columns take 3 rows. The divisor must be above 0, which the
    // minimum of 1 in fixed and fitting ensures.
    auto ceil_div = [](int a, int b) { return (a + b - 1) / b; };
    const int fixed = std::max(1, constraint_count);
    int columns = 0, rows = 0;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            // With fewer children than the fixed count no empty columns are kept: 2 children and a
            // count of 4 give 2 columns and 1 row.
            columns = std::min(fixed, count);
            rows = ceil_div(count, fixed);
            break;
        case Constraint::FixedRowCount:
            rows = std::min(fixed, count);
            columns = ceil_div(count, fixed);
            break;
        case Constraint::Flexible:
            if (start_axis == Axis::Horizontal) {
                columns = std::min(fitting(0), count);
                rows = ceil_div(count, columns);
            } else {
                rows = std::min(fitting(1), count);
                columns = ceil_div(count, rows);
            }
            break;
    }
    return {columns, rows};
}

int GridLayoutGroup::FitAxes() const {
    const bool grows_wide = constraint == Constraint::FixedRowCount ||
                            (constraint == Constraint::Flexible && start_axis == Axis::Vertical);
    return grows_wide ? 1 : 2;
}

Vec2 GridLayoutGroup::ContentSize(const UiRect& area,
                                  const std::vector<RectTransform*>& children) const {
    const auto [columns, rows] = GridShape(area.size(), static_cast<int>(children.size()));
    const Vec2 cells(columns, rows);
    // A line of n cells has n - 1 gaps; the max keeps an empty grid from counting -1 of them.
    Vec2 block = cells * cell_size + glm::max(cells - Vec2(1), Vec2(0)) * spacing;
    return block + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::Arrange(const UiRect& area, const std::vector<RectTransform*>& children) {
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    const auto [columns, rows] = GridShape(area.size(), count);
    const Vec2 inner =
        area.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    const Vec2 cells(columns, rows);
    const Vec2 block = cells * cell_size + glm::max(cells - Vec2(1), Vec2(0)) * spacing;
    const Vec2 align = AnchorFraction(child_alignment);
    // Free space before the block, y flipped to count from the top. It turns negative when the
    // block is larger than the inner area, and the block then overflows according to its
    // alignment.
    const Vec2 start =
        Vec2(padding.left, padding.top) + (inner - block) * Vec2(align.x, 1 - align.y);
    const bool from_right =
        start_corner == Corner::UpperRight || start_corner == Corner::LowerRight;
    const bool from_bottom =
        start_corner == Corner::LowerLeft || start_corner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int x = start_axis == Axis::Horizontal ? i % columns : i / rows;
        int y = start_axis == Axis::Horizontal ? i / columns : i % rows;
        // Mirrors the index: with 3 columns child 0 lands in column 2, and a part-filled row
        // starts from the right.
        if (from_right) x = columns - 1 - x;
        if (from_bottom) y = rows - 1 - y;
        const Vec2 offset = start + Vec2(x, y) * (cell_size + spacing);
        PlaceChild(*children[static_cast<std::size_t>(i)], offset, cell_size);
    }
}

}  // namespace engine
