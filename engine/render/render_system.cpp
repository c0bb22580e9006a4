#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
RenderSystem* current_system = nullptr;
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {
    current_system = this;
    UpdateScreenSize();
}

RenderSystem::~RenderSystem() {
    if (current_system == this) current_system = nullptr;
}

RenderSystem* RenderSystem::current() {
    return current_system;
}

int RenderSystem::AddOverlay(Overlay draw, int order) {
    const int id = next_overlay_id_++;
    overlays_.push_back(std::make_shared<OverlayEntry>(OverlayEntry{id, order, std::move(draw)}));
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o->id == id; });
}

void RenderSystem::RequestScreenshot(std::string path) {
    screenshot_path_ = std::move(path);
}

void RenderSystem::UpdateScreenSize() {
    // The window may have been resized since the device last looked.
    int w = device_->width(), h = device_->height();
    SDL_GetRendererOutputSize(device_->sdl_renderer(), &w, &h);
    Camera::SetScreenSize(w, h);
}

void RenderSystem::CollectRenderers(std::vector<Renderer*>& out) const { Renderer::Enabled(out); }

void RenderSystem::AfterLateUpdate() {
    UpdateScreenSize();
    Camera::AllCameras(cameras_);
    // With no camera at all (a scene between loads) nothing changes: nobody left the view.
    if (cameras_.empty()) return;
    std::vector<WorldRect>& views = views_;
    views.clear();
    for (Camera* c : cameras_) views.push_back(c->view_rect());
    CollectRenderers(renderers_);

    // An object's state is "any of its renderers seen". Most frames no renderer changes, so
    // only the objects of renderers that did are looked at again, in the order those renderers
    // come in the list, so the calls below go out in a stable order.
    ++visibility_pass_;
    changed_.clear();
    for (Renderer* r : renderers_) {
        const WorldRect b = r->bounds();
        r->was_visible_ = r->visible_;
        r->visible_ = std::any_of(views.begin(), views.end(),
                                  [&b](const WorldRect& v) { return v.Overlaps(b); });
        if (r->visible_ != r->was_visible_) changed_.push_back(r);
    }
    std::vector<Ref<GameObject>>& became_visible = became_visible_;
    std::vector<Ref<GameObject>>& became_invisible = became_invisible_;
    became_visible.clear();
    became_invisible.clear();
    for (Renderer* r : changed_) {
        if (r->looked_at_pass_ == visibility_pass_) continue;  // its object is done
        GameObject* object = r->game_object();
        bool was = false, now = false;
        for (const auto& c : object->components()) {
            auto* other = dynamic_cast<Renderer*>(c.get());
            if (!other || other->enabled_slot_ < 0) continue;
            other->looked_at_pass_ = visibility_pass_;
            was = was || other->was_visible_;
            now = now || other->visible_;
        }
        if (was && !now) became_invisible.emplace_back(object);
        if (!was && now) became_visible.emplace_back(object);
    }
    // Calls go out after the pass: a handler may deactivate or destroy objects.
    auto send = [this](const std::vector<Ref<GameObject>>& objects, bool visible) {
        for (const Ref<GameObject>& ref : objects) {
            GameObject* object = ref.get();
            if (!object) continue;
            std::vector<Ref<Component>>& components = receivers_;
            components.clear();
            for (const auto& c : object->components()) components.emplace_back(c.get());
            for (const Ref<Component>& cref : components) {
                Component* c = cref.get();
                if (!c) continue;
                if (visible) {
                    World::Guard(c, "OnBecameVisible", [c] { c->OnBecameVisible(); });
                } else {
                    World::Guard(c, "OnBecameInvisible", [c] { c->OnBecameInvisible(); });
                }
            }
        }
    };
    send(became_invisible, false);
    send(became_visible, true);
}

void RenderSystem::DrawWorld(Camera& camera) {
    RenderContext context{
        .device = *device_,
        .mesh = mesh_,
        .view_center = Vec2(camera.transform()->position()),
        .pixels_per_unit = camera.pixels_per_unit(),
        .screen_center = Vec2(device_->width(), device_->height()) * 0.5f,
        .view = camera.view_rect(),
    };

    items_.clear();
    int sequence = 0;
    for (Renderer* r : renderers_) {
        if (!r->alive() || !r->bounds().Overlaps(context.view)) {
            ++sequence;
            continue;
        }
        items_.push_back({r, r->sorting_order(), r->transform()->position().z, sequence++});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
    for (const DrawItem& item : items_) {
        Renderer* r = item.renderer;
        World::Guard(r, "Draw", [r, &context] { r->Draw(context); });
        ++drawn_count_;
    }
}

void RenderSystem::DrawFrame() {
    UpdateScreenSize();
    std::vector<Camera*>& cameras = cameras_;
    Camera::AllCameras(cameras);
    device_->set_clear_color(cameras.empty() ? Color::Black()
                                             : cameras.front()->background_color());
    device_->BeginFrame();
    Camera::SetScreenSize(device_->width(), device_->height());
    drawn_count_ = 0;
    CollectRenderers(renderers_);
    for (Camera* camera : cameras) DrawWorld(*camera);
    // A drawer may add or remove overlays while drawing; the list of this frame stays as it was.
    // Shared entries: the frame's copy of the list costs no allocation, and an overlay removed
    // while it draws stays alive until the copy is dropped.
    frame_overlays_.assign(overlays_.begin(), overlays_.end());
    for (const auto& overlay : frame_overlays_) overlay->draw(*device_);
    frame_overlays_.clear();
}

void RenderSystem::Render() {
    const bool screenshot = !screenshot_path_.empty();
    if (!rendering_enabled_ && !screenshot) return;
    DrawFrame();
    if (screenshot) {
        last_screenshot_ok_ = device_->SavePng(screenshot_path_);
        if (!last_screenshot_ok_) Log::Error("screenshot {} was not written", screenshot_path_);
        screenshot_path_.clear();
    }
    device_->Present();
}

}  // namespace engine
