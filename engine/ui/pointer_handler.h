#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

/// One pointer event as a UI handler receives it.
struct PointerEvent {
    /// Screen point: pixels, origin top-left, y down (as Input and the camera use).
    Vec2 position{0};
    /// The same point in UI world space (pixels, origin bottom-left, y up).
    Vec2 world_position{0};
    /// Where the current press started, screen and UI world.
    Vec2 press_position{0};
    Vec2 press_world_position{0};
    /// Movement since the previous pointer event, UI world pixels (y up).
    Vec2 world_delta{0};
    /// Wheel movement in notches (y > 0: away from the user, content moves down), scroll only.
    Vec2 scroll_delta{0};
    /// The object the pointer is over now (the hit graphic's object), or null.
    GameObject* current = nullptr;
    /// A drag is under way.
    bool dragging = false;
};

/// Which events a handler takes; events bubble from the hit object up to the first ancestor
/// with a handler for that kind.
enum PointerEventKind : unsigned {
    kPointerEnter = 1 << 0,
    kPointerExit = 1 << 1,
    kPointerDown = 1 << 2,
    kPointerUp = 1 << 3,
    kPointerClick = 1 << 4,
    kBeginDrag = 1 << 5,
    kDrag = 1 << 6,
    kEndDrag = 1 << 7,
    kScroll = 1 << 8,
    kPointerEnterExit = kPointerEnter | kPointerExit,
    kPointerPressEvents = kPointerEnterExit | kPointerDown | kPointerUp | kPointerClick,
    kDragEvents = kBeginDrag | kDrag | kEndDrag,
};

/// A component that hears the primary pointer over the UI. Mixed into a Component (Button,
/// ScrollRect, game components); the pointer router calls it only while that component is
/// active and enabled.
///
/// The rules: Enter / Exit when the pointer comes over the object or one of its children and
/// leaves it (a touch enters at its press and leaves at its release); Down on press; Up to the
/// object that took the Down, wherever the release happens; Click after Up when the release is
/// over the same object and no drag took the press over. A drag that starts on a child of a
/// different drag handler (a button in a scroll view) ends the child's press with Up at once.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The kinds of event it takes (PointerEventKind bits).
    virtual unsigned PointerEvents() const = 0;

    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace engine
