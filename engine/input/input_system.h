#pragma once

#include "engine/core/engine_system.h"
#include "engine/input/input.h"
#include "engine/input/pointer_router.h"

namespace engine {

class RenderDevice;

/// Reads the pointer and keyboard at the start of every frame: the events injected since the
/// last frame first, then SDL's (mouse and touch as the primary pointer, keys by name, wheel,
/// window close → Engine::RequestQuit). Each event updates Input's state and, for the primary
/// pointer, goes through the PointerRouter to the UI or the world, in order.
class InputSystem final : public EngineSystem {
public:
    /// `device` gives the window whose mouse coordinates are scaled to its pixels. SDL's event
    /// queue is read when there is a device (tests without one see injected events only).
    explicit InputSystem(RenderDevice* device = nullptr);
    ~InputSystem() override;

    static InputSystem* current();

    void BeginFrame() override;
    PointerRouter& router() { return router_; }
    void set_device(RenderDevice* device) { device_ = device; }
    /// Whether BeginFrame reads SDL's event queue (once SDL's event subsystem is up).
    void set_read_sdl_events(bool read) { read_sdl_events_ = read; }

private:
    void ReadSdlEvents();

    RenderDevice* device_;
    bool read_sdl_events_;
    PointerRouter router_;
};

}  // namespace engine
