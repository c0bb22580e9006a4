#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/enum_names.h"
#include "engine/render/font_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"
#include "engine/ui/text_anchor.h"

namespace engine {

/// Text drawn in the world (the end-of-run countdown label), turning and scaling with its object.
///
/// Template fields: "text", "font_size" (height of the glyphs in local units), "face" (Regular,
/// Bold), "color" (the material colour; tweens fade its alpha), "alignment" (Left, Center,
/// Right: lines within the block), "anchor" (UpperLeft … LowerRight, default MiddleCenter),
/// "wrap_width" (local units, 0: only at line breaks), "outline_width" (local units),
/// "outline_color", "sorting_order".
///
/// The text is rasterised at the pixel size it is drawn, rounded to a few steps, so that a
/// zooming camera rebuilds it only now and then; a colour change never rebuilds it.
class TextMesh final : public Renderer {
    ENGINE_COMPONENT(TextMesh)

public:
    void Fields(FieldVisitor& v) override;

    const std::string& text() const { return text_; }
    void set_text(std::string text) { text_ = std::move(text); }
    /// The material colour.
    const Color& color() const { return color_; }
    void set_color(const Color& color) { color_ = color; }
    float font_size() const { return font_size_; }
    void set_font_size(float size) { font_size_ = size; }
    FontFace face() const { return face_; }
    void set_face(FontFace face) { face_ = face; }
    TextAnchor anchor() const { return anchor_; }
    void set_anchor(TextAnchor anchor) { anchor_ = anchor; }
    TextAlign alignment() const { return alignment_; }
    void set_alignment(TextAlign alignment) { alignment_ = alignment; }

    WorldRect bounds() const override;
    void Draw(RenderContext& context) override;

    /// The raster size in pixels for text drawn `pixels` tall.
    static int QuantiseTextSize(float pixels);

private:
    /// The block's size in local units: measured at the last draw, estimated before.
    Vec2 LocalSize() const;

    std::string text_;
    float font_size_ = 1;
    FontFace face_ = FontFace::Regular;
    Color color_ = Color::White();
    TextAlign alignment_ = TextAlign::Center;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    float wrap_width_ = 0;
    float outline_width_ = 0;
    Color outline_color_ = Color::Black();
    // Block size per unit of font size, as last drawn, for the text it was drawn with.
    std::string measured_text_;
    Vec2 measured_{0};
};

}  // namespace engine
