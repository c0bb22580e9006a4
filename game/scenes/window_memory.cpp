/*
 * Carries the window's geometry from one run to the next through the key-value store. ApplyTo is
 * for the options before the device is created, Track for the device afterwards. Both share the
 * lower size limit, so Track does not record a window that Stored would reject as too small.
 */
#include "game/scenes/window_memory.h"

#include "engine/platform/key_value_store.h"

namespace game {

namespace {
constexpr const char* kX = "window_x";
constexpr const char* kY = "window_y";
constexpr const char* kWidth = "window_w";
constexpr const char* kHeight = "window_h";
constexpr const char* kFullscreen = "window_fullscreen";
// A window smaller than this cannot show a screen; larger than this is a broken record.
constexpr int kLeast = 320, kMost = 16384, kFarthest = 100000;
}  // namespace

std::optional<engine::WindowGeometry> WindowMemory::Stored() const {
    // The size decides whether there is a record; a missing place reads as 0, 0.
    if (!store_.HasKey(kWidth) || !store_.HasKey(kHeight)) return std::nullopt;
    engine::WindowGeometry g;
    g.x = store_.GetInt(kX, 0);
    g.y = store_.GetInt(kY, 0);
    g.width = store_.GetInt(kWidth, 0);
    g.height = store_.GetInt(kHeight, 0);
    g.fullscreen = store_.GetInt(kFullscreen, 0) != 0;
    const auto sane = [](int v, int least, int most) { return v >= least && v <= most; };
    if (!sane(g.width, kLeast, kMost) || !sane(g.height, kLeast, kMost)) return std::nullopt;
    // Negative places are valid: a monitor left of or above the main one has them.
    if (!sane(g.x, -kFarthest, kFarthest) || !sane(g.y, -kFarthest, kFarthest)) return std::nullopt;
    return g;
}

void WindowMemory::ApplyTo(engine::RenderDeviceOptions& options) const {
    const auto g = Stored();
    if (!g) return;
    options.x = g->x;
    options.y = g->y;
    options.width = g->width;
    options.height = g->height;
    options.fullscreen = g->fullscreen;
}

void WindowMemory::Track(const engine::RenderDevice& device) {
    const auto g = device.window_geometry();
    if (!g || g->width < kLeast || g->height < kLeast) return;
    // The first call compares with the record of the previous run, so an unchanged window causes
    // no write. With no record, last_ stays empty and the window is stored.
    if (!last_) last_ = Stored();
    if (last_ && *last_ == *g) return;
    Store(*g);
}

void WindowMemory::Store(const engine::WindowGeometry& g) {
    store_.SetInt(kX, g.x);
    store_.SetInt(kY, g.y);
    store_.SetInt(kWidth, g.width);
    store_.SetInt(kHeight, g.height);
    store_.SetInt(kFullscreen, g.fullscreen ? 1 : 0);
    last_ = g;
}

}  // namespace game
