/*
 * Opens fonts on first request and reuses them afterwards. Measure and LineHeight go through Get,
 * so they share its clamping and turn its null result into zero. The map holds the owning handles;
 * pointers from Get are borrowed and must not be closed by callers.
 */
#include "engine/render/font_cache.h"

#include <algorithm>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

FontCache::FontCache() = default;
FontCache::~FontCache() = default;

std::string FontCache::FontPath(FontFace face) {
    return face == FontFace::Bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
}

TTF_Font* FontCache::Get(FontFace face, int pixel_size, int outline) {
    // Clamping before the key is built lets sizes 0 and 1 share one entry.
    pixel_size = std::clamp(pixel_size, 1, 1024);
    outline = std::max(0, outline);
    const auto key = std::make_tuple(face, pixel_size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const std::string file = Assets::Resolve(FontPath(face)).string();
    FontPtr font(TTF_OpenFont(file.c_str(), pixel_size));
    if (!font) {
        // A failure is not cached, so later calls try the file again; the flag only limits the
        // logging.
        bool& logged = missing_logged_[face == FontFace::Bold ? 1 : 0];
        if (!logged) Log::Error("font {}: {}", FontPath(face), TTF_GetError());
        logged = true;
        return nullptr;
    }
    // Light hinting keeps glyph shapes stable across sizes, so zooming text does not jitter.
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    // The outline is a setting of the font object itself, which is why it is part of the key.
    if (outline > 0) TTF_SetFontOutline(font.get(), outline);
    // Taken before the move empties `font`.
    TTF_Font* raw = font.get();
    fonts_.emplace(key, std::move(font));
    return raw;
}

Vec2 FontCache::Measure(const std::string& text, FontFace face, int pixel_size) {
    TTF_Font* font = Get(face, pixel_size);
    if (!font || text.empty()) return Vec2(0);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return Vec2(0);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

int FontCache::LineHeight(FontFace face, int pixel_size) {
    TTF_Font* font = Get(face, pixel_size);
    return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace engine
