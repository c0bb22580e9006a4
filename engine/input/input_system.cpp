/*
 * Gathers a frame's input and hands it out in order. BeginFrame lets Input start the frame, then
 * ReadSdlEvents turns SDL's events into InputEvents, merges runs of pointer moves and appends the
 * result to Input's queue behind whatever was injected. The queue is then taken once, and each
 * event goes to Input's state and, unless it is a key, on to the router. Window close and the
 * full-screen keys are acted on while SDL is read and never enter the queue.
 */
#include "engine/input/input_system.h"

#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {

InputSystem* current_system = nullptr;

// Side buttons and the like give -1, which ReadSdlEvents drops.
int SdlButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Whether SDL is read is settled here from the device; a later set_device does not change it.
InputSystem::InputSystem(RenderDevice* device)
    : device_(device), read_sdl_events_(device != nullptr) {
    // A new engine starts with nothing held and nothing queued from an earlier one.
    Input::Reset();
    current_system = this;
}

InputSystem::~InputSystem() {
    // A newer system may have registered itself before this one dies; its registration must stay.
    if (current_system == this) current_system = nullptr;
}

InputSystem* InputSystem::current() {
    return current_system;
}

void InputSystem::BeginFrame() {
    Input::BeginFrame();
    ReadSdlEvents();
    for (const InputEvent& event : Input::TakeQueued()) {
        // Input is updated before the router runs, so a handler that asks Input sees the state
        // with this event included.
        Input::Apply(event);
        if (event.type != InputEvent::Type::Key) router_.Handle(event);
    }
}

void InputSystem::ReadSdlEvents() {
    if (!read_sdl_events_ || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    // Mouse coordinates are window points; the drawing area may have more pixels (high DPI).
    int window_w = 0, window_h = 0;
    if (device_ && device_->sdl_window())
        SDL_GetWindowSize(device_->sdl_window(), &window_w, &window_h);
    // With a window 800 points wide and a device 1600 pixels wide the factor is 2, so mouse x 100
    // becomes 200. Without a window the sizes stay 0, the factor is 1 and the device is not
    // touched.
    const Vec2 to_pixels(
        window_w > 0 ? static_cast<float>(device_->width()) / static_cast<float>(window_w) : 1.0f,
        window_h > 0 ? static_cast<float>(device_->height()) / static_cast<float>(window_h) : 1.0f);
    auto pointer_kind = [](Uint32 which) {
        return which == SDL_TOUCH_MOUSEID ? PointerKind::Touch : PointerKind::Mouse;
    };
    // SDL's events land after what was injected before this frame, keeping each source's order.
    std::vector<InputEvent> read;
    auto add = [&read](InputEvent event) {
        // A mouse reports dozens of moves a frame; a run of them is one move to the last place.
        if (event.type == InputEvent::Type::PointerMove && !read.empty() &&
            read.back().type == InputEvent::Type::PointerMove && read.back().kind == event.kind) {
            // Only neighbours merge: moves to 10 and 20, a press, then a move to 30 leave move 20,
            // press, move 30, so the press keeps its place.
            read.back().position = event.position;
            return;
        }
        read.push_back(std::move(event));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::current()) engine->RequestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = SdlButton(e.button.button);
                if (button < 0) break;
                add({.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                           : InputEvent::Type::PointerUp,
                     .position = Vec2(e.button.x, e.button.y) * to_pixels,
                     .kind = pointer_kind(e.button.which),
                     .button = button});
                break;
            }
            case SDL_MOUSEMOTION:
                add({.type = InputEvent::Type::PointerMove,
                     .position = Vec2(e.motion.x, e.motion.y) * to_pixels,
                     .kind = pointer_kind(e.motion.which)});
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                Vec2 scroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
                // SDL negates the wheel values under flipped (natural) scrolling; this turns them
                // back.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) scroll = -scroll;
                add({.type = InputEvent::Type::Scroll,
                     .position = Vec2(x, y) * to_pixels,
                     .kind = PointerKind::Mouse,
                     .scroll = scroll});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system's auto-repeat is dropped, so a held key gives one down event. The
                // break leaves the switch, not the polling loop.
                if (e.key.repeat) break;
                // The desktop's full-screen keys belong to the window, not to the game.
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                    if (e.type == SDL_KEYDOWN) device_->ToggleFullscreen();
                    break;
                }
                add({.type = InputEvent::Type::Key,
                     .key = Input::NormalizeKeyName(SDL_GetKeyName(e.key.keysym.sym)),
                     .down = e.type == SDL_KEYDOWN});
                break;
            default:
                break;
        }
    }
    for (InputEvent& event : read) Input::Queue(std::move(event));
}

}  // namespace engine
