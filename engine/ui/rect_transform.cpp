/*
 * Keeps two descriptions of a position in step: the anchors, pivot, anchored position and size
 * delta here, and the local position in the Transform. SyncFromTransform takes in moves made
 * directly on the Transform, and WriteTransform sends the anchored values out, with written_
 * recording the last position both agree on. Setters therefore sync, edit, then call Changed;
 * editing first could mix a new anchor with an old position. Layout passes down the parent's
 * rectangle, from which sizes and anchor points are derived.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

UiRect UiRect::Intersect(const UiRect& other) const {
    // Rectangles that do not meet give a min above the max: 0..10 and 20..30 yield 20..10, a
    // negative size.
    return {glm::max(min, other.min), glm::min(max, other.max)};
}

void RectTransform::Fields(FieldVisitor& v) {
    SyncFromTransform();
    v("anchor_min", anchor_min_);
    v("anchor_max", anchor_max_);
    v("pivot", pivot_);
    v("anchored_position", anchored_position_);
    v("size_delta", size_delta_);
    // A visitor may have written the fields, so the Transform is brought up to date; the version
    // rises even if it just read them.
    Changed();
}

void RectTransform::OnEnable() {
    if (canvas_root_) return;
    // Parents are enabled before their children, so each sees its parent's fresh rectangle.
    SyncFromTransform();
    parent_rect_ = ChildAreaOf(transform()->parent());
    WriteTransform();
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

void RectTransform::set_anchor_min(Vec2 value) {
    SyncFromTransform();
    anchor_min_ = value;
    Changed();
}

void RectTransform::set_anchor_max(Vec2 value) {
    SyncFromTransform();
    anchor_max_ = value;
    Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SyncFromTransform();
    anchor_min_ = min;
    anchor_max_ = max;
    Changed();
}

// The anchored position stays as it is, so the rectangle shifts around the new pivot.
void RectTransform::set_pivot(Vec2 value) {
    SyncFromTransform();
    pivot_ = value;
    Changed();
}

Vec2 RectTransform::anchored_position() const {
    SyncFromTransform();
    return anchored_position_;
}

void RectTransform::set_anchored_position(Vec2 value) {
    SyncFromTransform();
    anchored_position_ = value;
    Changed();
}

void RectTransform::set_anchored_position_y(float y) {
    SyncFromTransform();
    anchored_position_.y = y;
    Changed();
}

void RectTransform::set_size_delta(Vec2 value) {
    SyncFromTransform();
    size_delta_ = value;
    Changed();
}

Vec2 RectTransform::offset_min() const {
    // Distance of the lower-left corner from the anchor_min point; offset_max is the same for the
    // upper-right corner and anchor_max.
    return anchored_position() - size_delta_ * pivot_;
}

Vec2 RectTransform::offset_max() const {
    return anchored_position() + size_delta_ * (Vec2(1) - pivot_);
}

void RectTransform::set_offset_min(Vec2 value) {
    // Moving one corner keeps the other where it is.
    const Vec2 offset = value - offset_min();
    SyncFromTransform();
    size_delta_ -= offset;
    // With size 100, a centred pivot and position 0, moving the min from -50 to -30 gives size 80
    // and position 10, so the max stays at 50.
    anchored_position_ += offset * (Vec2(1) - pivot_);
    Changed();
}

void RectTransform::set_offset_max(Vec2 value) {
    const Vec2 offset = value - offset_max();
    SyncFromTransform();
    size_delta_ += offset;
    anchored_position_ += offset * pivot_;
    Changed();
}

void RectTransform::Stretch() {
    SyncFromTransform();
    anchor_min_ = Vec2(0);
    anchor_max_ = Vec2(1);
    size_delta_ = Vec2(0);
    anchored_position_ = Vec2(0);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    SyncFromTransform();
    const float parent_size = parent_rect_.size()[axis];
    // The anchors already supply part of the size: in a parent of 400 with anchors 0.25 and 0.75,
    // a size of 300 needs a delta of 100. With anchors apart, a later change of the parent's size
    // changes the result again.
    size_delta_[axis] = size - parent_size * (anchor_max_[axis] - anchor_min_[axis]);
    Changed();
}

UiRect RectTransform::rect() const {
    const Vec2 parent_size = parent_rect_.size();
    const Vec2 size = parent_size * (anchor_max_ - anchor_min_) + size_delta_;
    // The pivot is the local origin, so a 200 x 100 rectangle with pivot (0.5, 0) runs from (-100,
    // 0) to (100, 100).
    return {-pivot_ * size, (Vec2(1) - pivot_) * size};
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    SyncFromTransform();
    const UiRect r = rect();
    const Mat4& m = transform()->local_to_world();
    auto world = [&m](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
    // Order: bottom left, top left, top right, bottom right, as seen before any rotation.
    return {world(r.min.x, r.min.y), world(r.min.x, r.max.y), world(r.max.x, r.max.y),
            world(r.max.x, r.min.y)};
}

// The upright box around the corners, larger than the rectangle once it is rotated: a 100 x 100
// square turned by 45 degrees gives about 141 x 141.
UiRect RectTransform::WorldBounds() const {
    const auto corners = GetWorldCorners();
    UiRect out{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        out.min = glm::min(out.min, c);
        out.max = glm::max(out.max, c);
    }
    return out;
}

Vec2 RectTransform::WorldCenter() const {
    SyncFromTransform();
    const Vec2 c = rect().center();
    return Vec2(transform()->local_to_world() * Vec4(c, 0, 1));
}

bool RectTransform::ContainsWorldPoint(Vec2 world_point) const {
    SyncFromTransform();
    const Mat4& m = transform()->local_to_world();
    // A collapsed scale (a popup tweened to 0) hits nothing.
    if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return false;
    // Testing in local space keeps the check exact for rotated and scaled rectangles, where
    // WorldBounds would take in too much.
    const Vec4 local = glm::inverse(m) * Vec4(world_point, 0, 1);
    return rect().Contains(Vec2(local));
}

void RectTransform::Layout(const UiRect& parent_rect) {
    if (canvas_root_) return;
    // Must run before parent_rect_ is replaced, since an outside move is measured from the anchor
    // point in the old parent rectangle.
    SyncFromTransform();
    parent_rect_ = parent_rect;
    WriteTransform();
}

Vec2 RectTransform::AnchorReference(const UiRect& parent) const {
    const Vec2 lo = parent.min + anchor_min_ * parent.size();
    const Vec2 hi = parent.min + anchor_max_ * parent.size();
    // The point that the anchored position counts from, placed between the anchors by the pivot:
    // anchors 0 and 1 in a parent 0..400 with pivot 0.5 give 200.
    return lo + (hi - lo) * pivot_;
}

void RectTransform::SyncFromTransform() const {
    // Before the first placement the Transform holds no position written from here, and reading it
    // would overwrite the anchored position.
    if (!placed_ || canvas_root_ || !game_object()) return;
    const Vec2 local(transform()->local_position());
    // An exact comparison works because written_ holds the very value that was set. If the anchor
    // point is at 200 and the Transform was moved to 230, the anchored position becomes 30.
    if (local == written_) return;
    anchored_position_ = local - AnchorReference(parent_rect_);
    written_ = local;
}

void RectTransform::WriteTransform() {
    if (canvas_root_) return;
    Transform* t = transform();
    const Vec3 local = t->local_position();
    const Vec2 want = AnchorReference(parent_rect_) + anchored_position_;
    // Keeps the depth, and leaves the Transform untouched when the position is already right.
    if (want != Vec2(local)) t->set_local_position(Vec3(want, local.z));
    written_ = want;
    placed_ = true;
}

void RectTransform::Changed() {
    ++version_;
    // Until OnEnable or Layout has placed the object, edits are just stored.
    if (placed_ && game_object()) WriteTransform();
}

UiRect ChildAreaOf(const Transform* parent) {
    Vec2 offset(0);
    for (const Transform* t = parent; t; t = t->parent()) {
        if (auto* rt = t->game_object()->GetComponent<RectTransform>()) {
            UiRect r = rt->rect();
            // Subtracting the offset restates the area in the plain object's own coordinates: at x
            // = 10 under a 0..100 panel, its children see -10..90.
            return {r.min - offset, r.max - offset};
        }
        // A plain object between UI objects passes its ancestor's rectangle on, shifted by its
        // own offset so that its children still see the same area on screen.
        offset += Vec2(t->local_position());
    }
    // With no rectangle among the ancestors the area is a default one.
    return {};
}

}  // namespace engine
