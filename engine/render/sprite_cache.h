#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/render/texture.h"

namespace engine {

class RenderDevice;
class Sprite;

/// Sprites rasterised at the pixel size they are drawn. Sizes are quantised up (multiples of
/// 8 px, then steps of about 9 %) so that a zooming camera re-rasterises a sprite a few times,
/// not every frame; the texture is at most one step larger than asked and is scaled down when
/// drawn. Past a pixel budget, least recently used rasters are released, except those the last
/// frame drew. Owned by the device.
class SpriteCache {
public:
    /// Longest side of a raster; larger draws scale this one up.
    static constexpr int kMaxRasterSize = 2048;

    explicit SpriteCache(RenderDevice& device);
    ~SpriteCache();

    /// The sprite's texture for drawing at about `width` x `height` pixels. Null when the sprite
    /// cannot be decoded. Valid until the next frame begins.
    const Texture* Get(const Sprite& sprite, float width, float height);
    /// The raster length for a drawn length in pixels.
    static int QuantiseSize(float pixels);

    /// Rasterisations done so far (tests).
    int raster_count() const { return raster_count_; }
    std::size_t size() const { return entries_.size(); }
    /// Budget in pixels of all cached rasters together.
    void set_budget_pixels(std::size_t pixels) { budget_pixels_ = pixels; }
    /// Called by the device at the start of each frame: enforces the budget.
    void Tick(std::uint64_t frame);

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::uint64_t last_used = 0;
    };
    RenderDevice& device_;
    std::map<std::pair<std::uint64_t, int>, Entry> entries_;
    std::size_t pixels_ = 0;
    std::size_t budget_pixels_ = 24u << 20;
    std::uint64_t frame_ = 0;
    int raster_count_ = 0;
};

}  // namespace engine
