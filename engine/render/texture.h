#pragma once

#include <SDL2/SDL.h>

#include "engine/render/sdl_handles.h"

namespace engine {

/// A GPU (or software renderer) texture made by the RenderDevice, with its size in pixels.
/// Owned by whoever the device handed it to (caches, mostly); it must not outlive the device.
class Texture {
public:
    Texture(TexturePtr texture, int width, int height)
        : texture_(std::move(texture)), width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Texture* sdl() const { return texture_.get(); }

private:
    TexturePtr texture_;
    int width_;
    int height_;
};

}  // namespace engine
