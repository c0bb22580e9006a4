/*
 * Tracks enabled cameras and converts between world units and screen pixels. OnEnable and
 * OnDisable maintain the shared list, which main and AllCameras filter on reading. The screen size
 * is shared too, so SetScreenSize changes the mapping of every camera at once. Both point
 * conversions use pixels_per_unit, which keeps them inverse to each other.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Enabled cameras by handle: a world torn down without lifecycle calls leaves dead handles,
// never dangling pointers.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

Vec2 screen{1280, 720};

// The initialiser runs for its side effect, registering a reset of the list and the screen size;
// the bool only gives it something to initialise.
const bool kResetRegistered = [] {
    RegisterStaticReset("engine.render.camera", [] {
        Enabled().clear();
        screen = Vec2(1280, 720);
    });
    return true;
}();

}  // namespace

void Camera::Fields(FieldVisitor& v) {
    v("orthographic_size", orthographic_size_);
    v("background_color", background_color_);
    v("depth", depth_);
}

void Camera::OnEnable() {
    Enabled().emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    // Dead handles are swept out along with this camera.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Camera>& c) { return !c || c.Is(this); }),
               list.end());
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    AllCameras(out);
    return out;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const auto& ref : Enabled()) {
        if (Camera* c = ref.get(); c && c->is_active_and_enabled()) out.push_back(c);
    }
    // Ids are unique, so a plain sort gives the one order; a stable sort would allocate.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth() != b->depth() ? a->depth() < b->depth() : a->id() < b->id();
    });
}

// A tagged camera wins at once; otherwise the choice follows the order of enabling, not depth.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (const auto& ref : Enabled()) {
        Camera* c = ref.get();
        if (!c || !c->is_active_and_enabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetScreenSize(int width, int height) {
    // At least one pixel each way, as aspect divides by the height.
    screen = Vec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
}

Vec2 Camera::screen_size() {
    return screen;
}

float Camera::aspect() const {
    return screen.x / screen.y;
}

float Camera::pixels_per_unit() const {
    // The view is two half-heights tall: 720 / (2 * 5) = 72. The floor, repeated in view_rect,
    // avoids dividing by zero.
    return screen.y / (2.0f * std::max(orthographic_size_, 1e-4f));
}

WorldRect Camera::view_rect() const {
    const Vec3 p = transform()->position();
    const float h = std::max(orthographic_size_, 1e-4f);
    // These are half extents: size 5 at 1280 x 720 gives about 8.89 by 5.
    return WorldRect::FromCenter(Vec2(p), Vec2(h * aspect(), h));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 p = transform()->position();
    const float ppu = pixels_per_unit();
    // Screen y runs downward, hence the minus. From a camera at the origin with 72 pixels per
    // unit, world (1, 1) lands on (712, 288).
    return {screen.x * 0.5f + (world.x - p.x) * ppu, screen.y * 0.5f - (world.y - p.y) * ppu,
            world.z - p.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    const Vec3 p = transform()->position();
    const float ppu = pixels_per_unit();
    return {p.x + (s.x - screen.x * 0.5f) / ppu, p.y - (s.y - screen.y * 0.5f) / ppu, p.z + s.z};
}

}  // namespace engine
