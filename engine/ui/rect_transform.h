#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// An axis-aligned rectangle, y up. In a RectTransform's local space the units are canvas units
/// (the 1920 x 1080 reference grid); in UI world space they are window pixels.
struct UiRect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    /// The overlap of two rectangles (empty, with max <= min, when they do not overlap).
    UiRect Intersect(const UiRect& other) const;
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// The rectangle of a UI object inside its parent's rectangle, as designers know it: anchors
/// (fractions of the parent's rectangle), a pivot (fraction of its own rectangle), the pivot's
/// offset from the anchors (`anchored_position`) and the size beyond the anchors' span
/// (`size_delta`). All lengths are canvas units.
///
/// How it meets the Transform: the object's Transform stays the one source of the pose. Its
/// local position is the pivot's position in the parent's local space (origin at the parent's
/// pivot), in canvas units; the canvas maps canvas units to window pixels, so a UI object's
/// world `position()` is its pivot in UI world space: window pixels with the origin at the
/// bottom-left corner and y up, which is where it is drawn and hit. (Screen points, as the
/// camera, the input and the render device use them, have their origin top-left and y down:
/// screen (x, y) is UI world (x, height - y); UiSystem converts.) The RectTransform writes the
/// local x and y whenever it lays out; when game code moves the Transform (set_position, DOMove,
/// DOLocalMove), the RectTransform notices the change and takes it over as a new anchored position,
/// so both ways of moving a UI object agree. Local z, rotation and scale are the Transform's alone:
/// they turn and scale the drawn rectangle around the pivot.
///
/// Only active objects are laid out each frame. An object placed while inactive keeps the
/// position of its last layout and is placed again, from its parent's current rectangle, when it
/// becomes active; a move made through the Transform before its first placement (created
/// inactive and never shown) is replaced by the anchored position at that placement.
class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform)

public:
    unsigned FrameCallMask() const override { return kNoFrameCalls; }
    void Fields(FieldVisitor& visitor) override;
    /// Places the object in its parent's rectangle as last laid out, each time it becomes
    /// active (the UI system lays out active objects only).
    void OnEnable() override;

    /// The get-or-add used by every UI component that needs a rectangle.
    static RectTransform* Of(GameObject* object);

    // Anchors, fractions 0..1 of the parent's rectangle; default (0.5, 0.5) for both.
    const Vec2& anchor_min() const { return anchor_min_; }
    void set_anchor_min(Vec2 value);
    const Vec2& anchor_max() const { return anchor_max_; }
    void set_anchor_max(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Pivot, fraction 0..1 of its own rectangle; default (0.5, 0.5). Changing it keeps the
    /// anchored position, so the rectangle moves.
    const Vec2& pivot() const { return pivot_; }
    void set_pivot(Vec2 value);
    /// The pivot's offset from the anchor reference point, canvas units. Follows moves made
    /// through the Transform.
    Vec2 anchored_position() const;
    void set_anchored_position(Vec2 value);
    void set_anchored_position_y(float y);
    /// Size beyond the anchors' span, canvas units; with anchors together it is the size.
    const Vec2& size_delta() const { return size_delta_; }
    void set_size_delta(Vec2 value);
    /// Offsets of the lower-left and upper-right corners from their anchors, canvas units.
    Vec2 offset_min() const;
    void set_offset_min(Vec2 value);
    Vec2 offset_max() const;
    void set_offset_max(Vec2 value);
    /// Fills the parent: anchors (0, 0)-(1, 1), both offsets zero.
    void Stretch();
    /// Sets the size along axis 0 (x) or 1 (y), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// Its rectangle in its own local space (canvas units, origin at the pivot), for the parent
    /// rectangle of the latest layout.
    UiRect rect() const;
    /// The corners in UI world space (pixels, y up): bottom-left, top-left, top-right,
    /// bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    /// UI world bounds of the corners.
    UiRect WorldBounds() const;
    /// The centre of its rectangle in UI world space.
    Vec2 WorldCenter() const;
    /// Whether a UI world point lies inside the rectangle, rotation and scale included.
    bool ContainsWorldPoint(Vec2 world_point) const;

    /// Lays the rectangle out inside `parent_rect` (the parent's rectangle in the parent's local
    /// space) and writes the Transform's local x and y. Called by the UI system, parents first.
    void Layout(const UiRect& parent_rect);
    /// The parent rectangle this one was last laid out in.
    const UiRect& parent_rect() const { return parent_rect_; }
    /// True once it has been placed (awake or laid out) at least once.
    bool placed() const { return placed_; }
    /// Rises with every change of its own fields (layout caches compare it).
    unsigned version() const { return version_; }

private:
    friend class Canvas;

    Vec2 AnchorReference(const UiRect& parent) const;
    void SyncFromTransform() const;
    void WriteTransform();
    void Changed();

    Vec2 anchor_min_{0.5f};
    Vec2 anchor_max_{0.5f};
    Vec2 pivot_{0.5f};
    mutable Vec2 anchored_position_{0};
    Vec2 size_delta_{100};
    UiRect parent_rect_;
    mutable Vec2 written_{0};  // the local x, y it last wrote
    bool placed_ = false;
    bool canvas_root_ = false;  // a root canvas places itself
    unsigned version_ = 0;
};

/// The rectangle that a child of `parent` is laid out in, in the parent's local space: the
/// parent's RectTransform rectangle, or for a plain object the rectangle of its nearest
/// ancestor with one, seen from the plain object. Empty at the root.
UiRect ChildAreaOf(const Transform* parent);

}  // namespace engine
