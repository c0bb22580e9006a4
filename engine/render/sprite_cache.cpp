/*
 * Keeps textures of sprites, keyed by sprite id and quantised length of the longer side. Get
 * returns a stored texture or rasterises and uploads a new one, stamping it with the current frame
 * number. Tick sets that number and, when the pixel total is over budget, releases the entries
 * with the oldest stamps. The total must change together with the entries, or the budget check
 * drifts.
 */
#include "engine/render/sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
int RoundUpTo8(int v) {
    return (v + 7) / 8 * 8;
}
}  // namespace

SpriteCache::SpriteCache(RenderDevice& device) : device_(device) {}
SpriteCache::~SpriteCache() = default;

int SpriteCache::QuantiseSize(float pixels) {
    // The small allowance absorbs rounding noise: 64.0005 stays 64 instead of becoming 65 and
    // jumping to the next raster size. Zero counts as 1.
    const int wanted = std::max(1, static_cast<int>(std::ceil(pixels - 1e-3f)));
    if (wanted <= 64) return RoundUpTo8(wanted);
    // Above 64 px, steps of an eighth of an octave: at most 9 % of extra pixels per raster.
    float step = 64.0f;
    while (step < static_cast<float>(wanted) && step < kMaxRasterSize) step *= 1.0905077f;
    // For 100 px the steps pass 98.7 and stop at 107.6, which rounds up to 112.
    return std::min(kMaxRasterSize, RoundUpTo8(static_cast<int>(std::ceil(step))));
}

const Texture* SpriteCache::Get(const Sprite& sprite, float width, float height) {
    const float native_w = static_cast<float>(sprite.width());
    const float native_h = static_cast<float>(sprite.height());
    const float native_long = std::max(native_w, native_h);
    int raster_long = 0;  // bitmaps have one raster: their own pixels
    if (sprite.vector()) {
        // The larger of the two ratios, so neither side has too few pixels. A 200 x 100 sprite
        // drawn at 50 x 50 has scale 0.5, a long side of 100 quantised to 112, and a raster of 112
        // x 56.
        const float scale = std::max(std::abs(width) / native_w, std::abs(height) / native_h);
        raster_long = QuantiseSize(scale * native_long);
    }
    const auto key = std::make_pair(sprite.id(), raster_long);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.last_used = frame_;
        return it->second.texture.get();
    }
    int w = 0, h = 0;
    if (sprite.vector()) {
        w = std::max(1, static_cast<int>(std::lround(native_w * raster_long / native_long)));
        h = std::max(1, static_cast<int>(std::lround(native_h * raster_long / native_long)));
    }
    SurfacePtr surface = sprite.Rasterise(w, h);
    // Failures are not stored, so the next call for this sprite tries to decode it again.
    if (!surface) return nullptr;
    std::unique_ptr<Texture> texture = device_.CreateTexture(*surface);
    if (!texture) return nullptr;
    ++raster_count_;
    pixels_ += static_cast<std::size_t>(texture->width()) * texture->height();
    // Taken before the move below; moving the owner does not move the texture itself.
    const Texture* raw = texture.get();
    entries_[key] = Entry{std::move(texture), frame_};
    return raw;
}

void SpriteCache::Tick(std::uint64_t frame) {
    frame_ = frame;
    if (pixels_ <= budget_pixels_) return;
    std::vector<std::pair<std::uint64_t, std::pair<std::uint64_t, int>>> by_age;
    by_age.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) by_age.emplace_back(entry.last_used, key);
    std::sort(by_age.begin(), by_age.end());
    // Oldest first. In Tick(10) an entry stamped 8 may go but one stamped 9 stays, so the total
    // can remain over budget.
    for (const auto& [last_used, key] : by_age) {
        // What the last frame drew is likely drawn again now; dropping it would only thrash.
        if (pixels_ <= budget_pixels_ || last_used + 1 >= frame) break;
        auto it = entries_.find(key);
        pixels_ -=
            static_cast<std::size_t>(it->second.texture->width()) * it->second.texture->height();
        entries_.erase(it);
    }
}

}  // namespace engine
