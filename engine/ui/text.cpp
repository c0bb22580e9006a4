/*
 * Draws a label as one or two textured quads taken from the device's text cache. Draw turns the
 * fields into a key in device pixels, lets FitPixelSize shrink the glyph size when best fit is on,
 * fetches the image for that key and maps it through the object's transform. The key and the last
 * fit stay in members between frames, so an unchanged label repeats neither the measuring nor the
 * key's string copy.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"

namespace engine {

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("font_size", font_size);
    v("bold", bold);
    v("alignment", alignment);
    v("outline_width", outline_width);
    v("outline_color", outline_color);
    v("best_fit", best_fit);
    v("min_font_size", min_font_size);
}

// Finds a glyph size between the scaled minimum and `pixel_size` by measuring and shrinking. It
// reads the face from `key_`, so Draw must set that first.
int Text::FitPixelSize(FontCache& fonts, int pixel_size, int outline, Vec2 rect_pixels) {
    if (fit_.pixel_size == pixel_size && fit_.outline == outline && fit_.face == key_.face &&
        fit_.rect == rect_pixels && fit_.text == text) {
        return fit_.result;
    }
    fit_ = {.text = text, .face = key_.face, .pixel_size = pixel_size, .outline = outline,
            .result = pixel_size, .rect = rect_pixels};
    // The size of the text at `size` pixels, its lines broken at '\n' only, outline included.
    auto measure = [&](int size) {
        float widest = 0;
        int lines = 0;
        // The `<=` counts an empty line after a final '\n': "a\n" measures as two lines.
        for (std::size_t begin = 0; begin <= text.size(); ++lines) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            widest = std::max(widest, fonts.Measure(text.substr(begin, end - begin), key_.face, size).x);
            begin = end + 1;
        }
        // The outline shrinks with the glyphs: 4 pixels at size 40 count as 2 at size 20, so 4 for
        // both sides.
        const float pad = 2.0f * static_cast<float>(outline) * static_cast<float>(size) /
                          static_cast<float>(pixel_size);
        return Vec2(widest + pad, static_cast<float>(lines * fonts.LineHeight(key_.face, size)) + pad);
    };
    auto fits = [&](Vec2 size) {
        // Line spacing leaves room under the last line: a few percent over the height reads fine.
        return (rect_pixels.x <= 0 || size.x <= rect_pixels.x) &&
               (rect_pixels.y <= 0 || size.y <= rect_pixels.y * 1.05f);
    };
    // The minimum in the same pixels as `pixel_size`: minimum 12 with font size 40 drawn at 80
    // gives 24. The upper clamp keeps a minimum above the font size from enlarging the text.
    const int least = std::clamp(static_cast<int>(std::lround(static_cast<float>(min_font_size) *
                                                               static_cast<float>(pixel_size) /
                                                               static_cast<float>(std::max(1, font_size)))),
                                 1, pixel_size);
    int size = pixel_size;
    // Glyph widths do not scale exactly with the size: guess from the ratio, then step down.
    for (int tries = 0; tries < 8 && size > least; ++tries) {
        const Vec2 need = measure(size);
        if (fits(need)) break;
        float ratio = 1;
        if (rect_pixels.x > 0 && need.x > 0) ratio = std::min(ratio, rect_pixels.x / need.x);
        if (rect_pixels.y > 0 && need.y > 0) ratio = std::min(ratio, rect_pixels.y / need.y);
        const int guess = static_cast<int>(std::floor(static_cast<float>(size) * ratio));
        size = std::max(least, std::min(size - 1, guess));
    }
    fit_.result = size;
    return size;
}

void Text::Draw(const UiDrawContext& context) {
    if (text.empty()) {
        drawn_size_ = Vec2(0);
        return;
    }
    const Color fill_color = DrawColor(context.alpha);
    if (fill_color.a <= 0) return;
    const float sf = context.scale_factor;
    const UiRect rect = rect_transform()->rect();
    const Vec2 align = AnchorFraction(alignment);

    // The key is refreshed field by field so that an unchanged text keeps its cached texture.
    key_.face = bold ? FontFace::Bold : FontFace::Regular;
    key_.pixel_size =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(font_size) * sf)));
    // A thin outline is kept at one pixel or more instead of rounding away.
    key_.outline =
        outline_width > 0 ? std::max(1, static_cast<int>(std::lround(outline_width * sf))) : 0;
    key_.wrap_width = rect.size().x > 0 ? static_cast<int>(std::floor(rect.size().x * sf)) : 0;
    if (best_fit) {
        const int fitted = FitPixelSize(context.device.fonts(), key_.pixel_size, key_.outline,
                                        rect.size() * sf);
        if (fitted != key_.pixel_size) {
            // Scales the outline with the fitted glyphs: 4 pixels at size 80 become 3 at size 60.
            // This must precede the pixel size update below, which overwrites the divisor.
            key_.outline = key_.outline > 0
                               ? std::max(1, key_.outline * fitted / key_.pixel_size)
                               : 0;
            key_.pixel_size = fitted;
        }
        key_.wrap_width = 0;
    }
    key_.align = align.x < 0.25f   ? TextAlign::Left
                 : align.x > 0.75f ? TextAlign::Right
                                   : TextAlign::Center;
    if (key_.text != text) key_.text = text;

    const TextImage* image = context.device.texts().Get(key_);
    if (!image || !image->fill) return;
    const Vec2 pixels(image->width(), image->height());
    // The image is measured in device pixels; dividing by the canvas scale returns it to the
    // rectangle's units.
    const Vec2 size = pixels / sf;
    drawn_size_ = size;

    // Top-left corner of the image in local units.
    const Vec2 top_left(rect.min.x + (rect.size().x - size.x) * align.x,
                        rect.min.y + (rect.size().y - size.y) * align.y + size.y);
    Transform* t = transform();
    const Mat4& m = t->local_to_world();
    const Vec2 device_origin = context.ToDevice(Vec2(m * Vec4(top_left, 0, 1)));
    // A zero fourth component leaves out the translation, giving directions only; the sign flip
    // turns y up into the device's y down.
    const Vec2 device_x = Vec2(m * Vec4(1, 0, 0, 0)) * Vec2(1, -1);   // device pixels per unit x
    const Vec2 device_y = Vec2(m * Vec4(0, -1, 0, 0)) * Vec2(1, -1);  // per unit down
    // At its natural size and upright the text is drawn on whole pixels, which keeps it sharp.
    const bool upright = std::abs(device_x.y) < 1e-4f && std::abs(device_y.x) < 1e-4f;
    const bool natural =
        upright && std::abs(device_x.x - sf) < 1e-3f * sf && std::abs(device_y.y - sf) < 1e-3f * sf;
    const Vec2 origin = natural ? glm::round(device_origin) : device_origin;
    // One image pixel spans 1/sf canvas units. A popup at half scale therefore gets steps of half
    // a device pixel, with the same texture.
    const Vec2 ux = natural ? Vec2(1, 0) : device_x / sf;  // per image pixel
    const Vec2 uy = natural ? Vec2(0, 1) : device_y / sf;

    auto draw_quad = [&](const Texture& texture, Vec2 offset_px, Vec2 size_px, const Color& color) {
        const Vec2 p0 = origin + ux * offset_px.x + uy * offset_px.y;
        const Vec2 px = ux * size_px.x, py = uy * size_px.y;
        const Vertex v[6] = {
            MakeVertex(p0, color, {0, 0}),           MakeVertex(p0 + px, color, {1, 0}),
            MakeVertex(p0 + px + py, color, {1, 1}), MakeVertex(p0, color, {0, 0}),
            MakeVertex(p0 + px + py, color, {1, 1}), MakeVertex(p0 + py, color, {0, 1})};
        context.device.DrawGeometry(&texture, v);
    };
    // The outline goes first so that the fill covers its inner part.
    if (image->outline > 0 && image->outline_texture) {
        Color oc = outline_color;
        oc.a *= context.alpha * tint().a;
        draw_quad(*image->outline_texture, Vec2(0), pixels, oc);
    }
    const Vec2 fill_size(image->fill->width(), image->fill->height());
    // The fill texture has no outline margin, so it starts that many pixels in from the image's
    // corner on both axes.
    draw_quad(*image->fill, Vec2(static_cast<float>(image->outline)), fill_size, fill_color);
}

}  // namespace engine
