#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>

#include "engine/render/render_device.h"

namespace ui_testing {

inline std::string Hex(SDL_Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

inline bool Near(SDL_Color a, SDL_Color b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

/// Pixels inside a screen rectangle whose red channel is above `threshold` (white shapes on a
/// black clear).
inline int CountLit(engine::RenderDevice& device, int x0, int y0, int w, int h,
                    int threshold = 128) {
    engine::SurfacePtr surface = device.ReadPixels();
    if (!surface) return -1;
    int count = 0;
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) continue;
            // RGBA32: bytes R, G, B, A in memory order.
            if (pixels[y * surface->pitch + x * 4] > threshold) ++count;
        }
    }
    return count;
}

}  // namespace ui_testing
