#pragma once

#include "engine/render/render_device.h"

namespace engine {
class KeyValueStore;
}

namespace game {

/// Keeps the desktop window where the player left it: its place, size and full-screen state are
/// stored with the settings whenever they change (so closing or killing the game at any moment
/// keeps them), and the next start opens the window there.
class WindowMemory {
public:
    explicit WindowMemory(engine::KeyValueStore& store) : store_(store) {}

    /// The stored window, when there is one with a sane size.
    std::optional<engine::WindowGeometry> Stored() const;
    /// Sets the device options to the stored window (keeps them when nothing sane is stored).
    void ApplyTo(engine::RenderDeviceOptions& options) const;
    /// Stores the device's window when it differs from what was stored last. Cheap enough to
    /// call every frame: it writes only on a change.
    void Track(const engine::RenderDevice& device);

private:
    void Store(const engine::WindowGeometry& geometry);

    engine::KeyValueStore& store_;
    std::optional<engine::WindowGeometry> last_;
};

}  // namespace game
