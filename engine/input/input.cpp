/*
 * Holds pointer and keyboard state in one static State and answers game code's queries from it.
 * Events wait in a queue until the caller takes them with TakeQueued, and change what the queries
 * see only through Apply. For each frame, BeginFrame must run before the events are applied, or it
 * would wipe the presses and releases just recorded. Key names pass through NormalizeKeyName both
 * when stored and when asked for, so letter case does not matter.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace engine {

namespace {

constexpr int kButtons = 3;

// The defaults describe an idle state, and Reset relies on them. The held members last across
// frames, while down, up, any_down and scroll cover one frame.
struct State {
    bool held[kButtons] = {};
    bool down[kButtons] = {};
    bool up[kButtons] = {};
    bool any_down = false;
    Vec2 position{0};
    Vec2 scroll{0};
    std::set<std::string, std::less<>> keys_held;
    std::set<std::string, std::less<>> keys_down;
    std::set<std::string, std::less<>> keys_up;
    std::vector<InputEvent> queue;
};

State& S() {
    static State state;
    return state;
}

// Checked before each array access, so an unknown button reads as not pressed instead of reaching
// past the arrays.
bool ValidButton(int button) {
    return button >= 0 && button < kButtons;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().down[button];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().held[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().up[button];
}
Vec2 Input::mouse_position() {
    return S().position;
}
Vec2 Input::mouse_scroll_delta() {
    return S().scroll;
}

bool Input::GetKeyDown(std::string_view name) {
    return S().keys_down.contains(NormalizeKeyName(name));
}
bool Input::GetKey(std::string_view name) {
    return S().keys_held.contains(NormalizeKeyName(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return S().keys_up.contains(NormalizeKeyName(name));
}
bool Input::any_pointer_down_this_frame() {
    return S().any_down;
}

void Input::InjectPointerDown(Vec2 p, PointerKind kind) {
    Queue({.type = InputEvent::Type::PointerDown, .position = p, .kind = kind});
}

void Input::InjectPointerMove(Vec2 p, PointerKind kind) {
    Queue({.type = InputEvent::Type::PointerMove, .position = p, .kind = kind});
}

void Input::InjectPointerUp(Vec2 p, PointerKind kind) {
    Queue({.type = InputEvent::Type::PointerUp, .position = p, .kind = kind});
}

// The last queued event that is not a key decides both place and kind: with a mouse move to (10,
// 20) and then a key queued, the release is a mouse one at (10, 20). With no such event it is a
// touch at the last applied position.
void Input::InjectPointerUp() {
    // The release goes where the pointer will be once the queued events are applied.
    Vec2 p = S().position;
    PointerKind kind = PointerKind::Touch;
    for (const InputEvent& e : S().queue) {
        if (e.type != InputEvent::Type::Key) {
            p = e.position;
            kind = e.kind;
        }
    }
    InjectPointerUp(p, kind);
}

void Input::InjectScroll(Vec2 p, float notches) {
    Queue({.type = InputEvent::Type::Scroll,
           .position = p,
           .kind = PointerKind::Mouse,
           .scroll = {0, notches}});
}

void Input::InjectKey(std::string name, bool down) {
    Queue({.type = InputEvent::Type::Key, .key = NormalizeKeyName(name), .down = down});
}

void Input::Queue(InputEvent event) {
    S().queue.push_back(std::move(event));
}

std::vector<InputEvent> Input::TakeQueued() {
    std::vector<InputEvent> out;
    // Swapping hands over the whole batch without copying; events queued while it is being applied
    // wait for the next call.
    out.swap(S().queue);
    return out;
}

void Input::BeginFrame() {
    State& s = S();
    std::fill(std::begin(s.down), std::end(s.down), false);
    std::fill(std::begin(s.up), std::end(s.up), false);
    s.any_down = false;
    s.scroll = Vec2(0);
    s.keys_down.clear();
    s.keys_up.clear();
}

// Presses and releases are recorded separately, so a press and release in one frame leave down and
// up both true and held false. An unknown button still moves the pointer, and its press still sets
// any_down.
void Input::Apply(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            s.position = e.position;
            if (ValidButton(e.button)) {
                s.held[e.button] = true;
                s.down[e.button] = true;
            }
            s.any_down = true;
            break;
        case InputEvent::Type::PointerMove:
            s.position = e.position;
            break;
        case InputEvent::Type::PointerUp:
            s.position = e.position;
            if (ValidButton(e.button)) {
                s.held[e.button] = false;
                s.up[e.button] = true;
            }
            break;
        case InputEvent::Type::Scroll:
            // Adds up, because several wheel events can arrive in one frame: 1 and then -3 notches
            // read as -2.
            s.scroll += e.scroll;
            break;
        case InputEvent::Type::Key: {
            // Normalized again because an event passed straight to Queue may carry any letter
            // case.
            const std::string name = NormalizeKeyName(e.key);
            if (e.down) {
                // A repeated down event for a held key inserts nothing, so GetKeyDown reports only
                // the first press.
                if (s.keys_held.insert(name).second) s.keys_down.insert(name);
            } else if (s.keys_held.erase(name) > 0) {
                // Reached only if the key was held, so a stray release is ignored.
                s.keys_up.insert(name);
            }
            break;
        }
    }
}

void Input::Reset() {
    S() = State{};
}

std::string Input::NormalizeKeyName(std::string_view name) {
    std::string out(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace engine
