#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Mouse or finger: a touch exists only while pressed (it leaves the UI at its release), a
/// mouse pointer also hovers.
enum class PointerKind { Mouse, Touch };

/// One input event, as read from SDL or injected by a test or script.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Scroll, Key };
    Type type = Type::PointerMove;
    /// Screen point: pixels of the drawing area, origin top-left, y down.
    Vec2 position{0};
    PointerKind kind = PointerKind::Touch;
    /// Mouse button: 0 primary (left button or touch), 1 right, 2 middle.
    int button = 0;
    /// Wheel notches (Scroll): y > 0 away from the user.
    Vec2 scroll{0};
    /// Key name, lower case as SDL names keys ("space", "a", "escape", "left"), and its state.
    std::string key{};
    bool down = false;
};

/// The frame's pointer and keyboard state for game code, valid from the input system's
/// BeginFrame to the next. The primary pointer is the left mouse button or a touch; its press,
/// hold and release are mouse button 0.
///
/// Tests and scripts inject events; they take effect at the next frame, in the order injected
/// (a press and a release injected together make a press and a release in that one frame).
class Input {
public:
    /// Pressed during this frame / held now / released during this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    /// The pointer's latest screen point (pixels, origin top-left, y down).
    static Vec2 mouse_position();
    /// Wheel notches turned this frame.
    static Vec2 mouse_scroll_delta();
    /// Key by name, case-insensitive ("space", "escape", "a", "left").
    static bool GetKeyDown(std::string_view name);
    static bool GetKey(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    /// Any pointer (any mouse button or a touch) was pressed down this frame.
    static bool any_pointer_down_this_frame();

    static void InjectPointerDown(Vec2 screen_point, PointerKind kind = PointerKind::Touch);
    static void InjectPointerMove(Vec2 screen_point, PointerKind kind = PointerKind::Touch);
    static void InjectPointerUp(Vec2 screen_point, PointerKind kind = PointerKind::Touch);
    /// A release where the pointer is now.
    static void InjectPointerUp();
    static void InjectScroll(Vec2 screen_point, float notches);
    static void InjectKey(std::string name, bool down);

    /// Queues an event for the next frame (the injectors use it; so does the input system for
    /// what it reads from SDL).
    static void Queue(InputEvent event);
    /// The queued events, oldest first; the queue is left empty.
    static std::vector<InputEvent> TakeQueued();
    /// Starts a frame: clears this-frame flags (the input system, before applying events).
    static void BeginFrame();
    /// Updates the state for one event.
    static void Apply(const InputEvent& event);
    /// Back to a fresh process: nothing held, nothing queued.
    static void Reset();
    /// Lower case, as keys are compared.
    static std::string NormalizeKeyName(std::string_view name);
};

}  // namespace engine
