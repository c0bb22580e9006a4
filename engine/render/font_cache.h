#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/render/sdl_handles.h"

namespace engine {

/// The game's two faces, DejaVu Sans regular and bold, read from assets/fonts/.
enum class FontFace { Regular, Bold };

/// TTF fonts opened once per (face, pixel size, outline width) and kept while the device lives.
/// Sizes are pixels (point size at 72 dpi).
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// Asset path of a face's file ("fonts/DejaVuSans.ttf").
    static std::string FontPath(FontFace face);
    /// The font, or null when its file is missing or unreadable (logged once per face).
    /// `pixel_size` is clamped to 1..1024; `outline` (pixels) is the width of the glyph outline.
    TTF_Font* Get(FontFace face, int pixel_size, int outline = 0);
    /// Size of a single-line text in pixels (zero when the font is missing).
    Vec2 Measure(const std::string& text, FontFace face, int pixel_size);
    /// Distance between two baselines in pixels.
    int LineHeight(FontFace face, int pixel_size);
    std::size_t size() const { return fonts_.size(); }

private:
    std::map<std::tuple<FontFace, int, int>, FontPtr> fonts_;
    bool missing_logged_[2] = {false, false};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FontFace, {"Regular", 0}, {"Bold", 1})
