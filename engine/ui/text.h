#pragma once

#include <string>

#include "engine/render/font_cache.h"
#include "engine/render/text_cache.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"

namespace engine {

/// A text label in DejaVu Sans. Lines wrap at the rectangle's width and are placed by
/// `alignment`; lines that do not fit the height overflow it rather than vanish. Glyphs are
/// rasterised at `font_size` x the canvas scale, so they are sharp at the object's own scale of
/// 1 and are scaled (not rebuilt) while a popup animates. The texture is rebuilt only when the
/// text, the style, the wrap width or the canvas scale change; colour changes never rebuild it.
class Text final : public Graphic {
    ENGINE_COMPONENT(Text)

public:
    std::string text;
    /// Glyph size in canvas units.
    int font_size = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Width of an outline around the glyphs in canvas units; 0 draws none.
    float outline_width = 0;
    Color outline_color = Color::Black();
    /// Shrinks the glyphs (never below `min_font_size`) until the longest line fits the
    /// rectangle's width and the lines its height, for labels whose text can grow (scores,
    /// coins, prices). Lines then break only at '\n'.
    bool best_fit = false;
    int min_font_size = 12;

    void Fields(FieldVisitor& visitor) override;
    void Draw(const UiDrawContext& context) override;

    /// The size the text takes in canvas units when drawn at `scale_factor`, wrapped at its
    /// rectangle's width (zero before it is first drawn or when empty).
    Vec2 drawn_size() const { return drawn_size_; }
    /// The key of the texture drawn last (tests and tools).
    const TextKey& text_key() const { return key_; }

private:
    /// The glyph size in pixels that makes the text fit `rect` (best fit), kept until the text,
    /// the style or the rectangle change.
    int FitPixelSize(FontCache& fonts, int pixel_size, int outline, Vec2 rect_pixels);

    struct Fit {
        std::string text;
        FontFace face = FontFace::Regular;
        int pixel_size = 0, outline = 0, result = 0;
        Vec2 rect{0};
    };
    Fit fit_;
    TextKey key_;
    Vec2 drawn_size_{0};
};

}  // namespace engine
