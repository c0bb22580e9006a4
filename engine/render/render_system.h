#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/render/world_rect.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class Renderer;

/// Draws every frame and keeps renderers' visibility. Added to the engine once, owning the
/// render device; `RenderSystem::current()` reaches it.
///
/// Render(): begins a frame on the device (cleared to the first camera's background colour),
/// draws each enabled camera's view of the world in increasing depth (renderers in the order
/// Renderer documents), then the overlays (the UI canvases) in increasing order, writes a
/// requested screenshot, and presents.
/// AfterLateUpdate(): marks renderers seen or unseen and sends OnBecameVisible /
/// OnBecameInvisible (see Renderer); it runs even while drawing is switched off.
class RenderSystem final : public EngineSystem {
public:
    using Overlay = std::function<void(RenderDevice&)>;

    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;
    static RenderSystem* current();

    RenderDevice& device() { return *device_; }

    /// Off: Render() draws and presents nothing (benchmarks, validation runs). Screenshots are
    /// still drawn when requested.
    void set_rendering_enabled(bool enabled) { rendering_enabled_ = enabled; }
    bool rendering_enabled() const { return rendering_enabled_; }

    /// Adds a drawer called after the world, lower `order` first (equal orders: in the order
    /// added). Returns an id for RemoveOverlay.
    int AddOverlay(Overlay draw, int order = 0);
    void RemoveOverlay(int id);

    /// Writes the next rendered frame to `path` as PNG (before it is presented).
    void RequestScreenshot(std::string path);
    /// Whether the last requested screenshot was written; false before any.
    bool last_screenshot_ok() const { return last_screenshot_ok_; }

    /// Draws the world and overlays into the device now, without presenting (tests, tools).
    void DrawFrame();

    /// Renderers drawn in the last frame, over all cameras.
    int drawn_count() const { return drawn_count_; }

    void AfterLateUpdate() override;
    void Render() override;

private:
    struct OverlayEntry {
        int id;
        int order;
        Overlay draw;
    };
    struct DrawItem {
        Renderer* renderer;
        int order;
        float z;
        int sequence;
    };
    void CollectRenderers(std::vector<Renderer*>& out) const;
    void DrawWorld(Camera& camera);
    void UpdateScreenSize();

    std::unique_ptr<RenderDevice> device_;
    MeshBuilder mesh_;
    bool rendering_enabled_ = true;
    std::vector<std::shared_ptr<OverlayEntry>> overlays_;
    std::vector<std::shared_ptr<OverlayEntry>> frame_overlays_;
    int next_overlay_id_ = 1;
    std::string screenshot_path_;
    bool last_screenshot_ok_ = false;
    int drawn_count_ = 0;
    std::vector<Renderer*> renderers_;
    std::vector<Renderer*> changed_;
    // Reused every frame so that a steady frame allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<WorldRect> views_;
    std::vector<Ref<GameObject>> became_visible_, became_invisible_;
    std::vector<Ref<Component>> receivers_;
    std::uint32_t visibility_pass_ = 0;
    std::vector<DrawItem> items_;
};

}  // namespace engine
