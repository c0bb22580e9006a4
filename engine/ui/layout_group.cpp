/*
 * Runs the layout pass that the concrete groups share. LayoutNow collects the children, may resize
 * the group to the ContentSize of the subclass, then lets its Arrange set the positions. Arrange
 * hands offsets measured from the top-left corner to PlaceChild, which turns them into anchors,
 * sizes and positions. LineContentSize and ArrangeLine serve rows and columns alike by naming the
 * main axis by index, with 1 - axis as the cross axis.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

void Padding::Fields(FieldVisitor& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
}

void LayoutGroup::Fields(FieldVisitor& v) {
    v("padding", padding);
    v("child_alignment", child_alignment);
    v("fit_to_content", fit_to_content);
}

void LayoutGroup::Awake() {
    RectTransform::Of(game_object());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform()->children()) {
        if (!child->game_object()->active_self()) continue;
        if (auto* rt = child->game_object()->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::LayoutNow() {
    RectTransform* self = RectTransform::Of(game_object());
    const std::vector<RectTransform*> children = LayoutChildren();
    if (fit_to_content) {
        // The resize has to come before Arrange, which reads the rectangle again and so aligns the
        // children within the final size.
        const Vec2 content = ContentSize(self->rect(), children);
        const int axes = FitAxes();
        for (int axis = 0; axis < 2; ++axis) {
            // Bit 0 stands for x and bit 1 for y, so a mask of 2 sizes the height and leaves the
            // width. A size that already matches is not written again.
            if ((axes & (1 << axis)) && self->rect().size()[axis] != content[axis]) {
                self->SetSizeWithCurrentAnchors(axis, content[axis]);
            }
        }
    }
    Arrange(self->rect(), children);
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 offset, Vec2 size) {
    const Vec2 corner(0, 1);
    // Every write below is skipped when the value is already right, because each setter raises the
    // child's version even if nothing moved.
    if (child.anchor_min() != corner || child.anchor_max() != corner)
        child.SetAnchors(corner, corner);
    if (child.size_delta() != size) child.set_size_delta(size);
    const Vec2 pivot = child.pivot();
    // Moves from the child's top-left corner to its pivot and flips y, which points up in the
    // parent. Offset (10, 20), size (100, 50) and a centred pivot give (60, -45).
    const Vec2 position(offset.x + pivot.x * size.x, -(offset.y + (1 - pivot.y) * size.y));
    if (child.anchored_position() != position) child.set_anchored_position(position);
}

Vec2 LayoutGroup::LineContentSize(const std::vector<RectTransform*>& children, int axis,
                                  float spacing) const {
    Vec2 content(0);
    const int cross = 1 - axis;
    for (const RectTransform* child : children) {
        const Vec2 size = child->rect().size();
        content[axis] += size[axis];
        content[cross] = std::max(content[cross], size[cross]);
    }
    // The empty check matters: size() - 1 is unsigned and would wrap to a huge number. Widths 50
    // and 70 with spacing 10 and side padding of 5 each come to 140.
    if (!children.empty()) content[axis] += spacing * static_cast<float>(children.size() - 1);
    content += Vec2(padding.left + padding.right, padding.top + padding.bottom);
    return content;
}

void LayoutGroup::ArrangeLine(const UiRect& area, const std::vector<RectTransform*>& children,
                              int axis, float spacing, bool control_width, bool control_height) {
    if (children.empty()) return;
    const int cross = 1 - axis;
    const Vec2 inner =
        area.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    // Alignment as "fraction of the free space before the block", x from the left, y from the top.
    const Vec2 align = AnchorFraction(child_alignment);
    const Vec2 before(align.x, 1 - align.y);
    const bool control[2] = {control_width, control_height};
    const float count = static_cast<float>(children.size());
    // An equal share of what the gaps leave: 320 units, 3 children and spacing 10 give 100 each.
    const float shared = (inner[axis] - spacing * (count - 1)) / count;

    float total = 0;
    for (const RectTransform* child : children) {
        total += control[axis] ? shared : child->rect().size()[axis];
    }
    total += spacing * (count - 1);
    float cursor = (inner[axis] - total) * before[axis];
    // Shared sizes fill the line, so the free space is zero apart from rounding, which this drops.
    if (control[axis]) cursor = 0;

    for (RectTransform* child : children) {
        Vec2 size = child->rect().size();
        if (control[axis]) size[axis] = shared;
        if (control[cross]) size[cross] = inner[cross];
        Vec2 offset(padding.left, padding.top);
        offset[axis] += cursor;
        // Each child is aligned across the line on its own, so children of different heights in a
        // centred row share a middle line.
        offset[cross] += (inner[cross] - size[cross]) * before[cross];
        PlaceChild(*child, offset, size);
        cursor += size[axis] + spacing;
    }
}

}  // namespace engine
