#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/render/font_cache.h"
#include "engine/render/texture.h"

namespace engine {

class RenderDevice;

/// Horizontal alignment of the lines of a text.
enum class TextAlign { Left, Center, Right };

/// What a text image is built from. Colour is not part of it: images are white and tinted when
/// drawn, so a colour tween never rebuilds a texture.
struct TextKey {
    std::string text;
    FontFace face = FontFace::Regular;
    /// Glyph size in pixels.
    int pixel_size = 32;
    /// Outline width in pixels; 0 draws none.
    int outline = 0;
    /// Lines wrap at this width in pixels; 0 breaks only at '\n'.
    int wrap_width = 0;
    TextAlign align = TextAlign::Left;

    friend auto operator<=>(const TextKey&, const TextKey&) = default;
};

/// A built text: white glyphs, and their outline when the key asks for one. The outline image
/// is `outline` pixels larger on every side; `width`/`height` give the full image size.
struct TextImage {
    std::unique_ptr<Texture> fill;
    std::unique_ptr<Texture> outline_texture;
    int outline = 0;
    int width() const { return fill ? fill->width() + 2 * outline : 0; }
    int height() const { return fill ? fill->height() + 2 * outline : 0; }
};

/// Text images by key, built on first use and kept while they are drawn; an image not asked
/// for during `kKeepFrames` frames is released. Owned by the RenderDevice.
class TextCache {
public:
    static constexpr std::uint64_t kKeepFrames = 120;

    TextCache(RenderDevice& device, FontCache& fonts);
    ~TextCache();

    /// The image for `key`, built now if needed. Null for an empty text or a missing font.
    const TextImage* Get(const TextKey& key);
    /// Textures built so far (tests check that an unchanged text is not rebuilt).
    int build_count() const { return build_count_; }
    std::size_t size() const { return entries_.size(); }
    /// Called by the device at the start of each frame: releases images left unused.
    void Tick(std::uint64_t frame);

private:
    struct Entry {
        std::unique_ptr<TextImage> image;
        std::uint64_t last_used = 0;
    };
    RenderDevice& device_;
    FontCache& fonts_;
    std::map<TextKey, Entry> entries_;
    std::uint64_t frame_ = 0;
    int build_count_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAlign, {"Left", 0}, {"Center", 1}, {"Right", 2})
