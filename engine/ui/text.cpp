#include "engine/ui/text.h"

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
    v("shrink_to_fit", shrink_to_fit);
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
    key_.outline =
        outline_width > 0 ? std::max(1, static_cast<int>(std::lround(outline_width * sf))) : 0;
    const int width_px = rect.size().x > 0 ? static_cast<int>(std::floor(rect.size().x * sf)) : 0;
    key_.wrap_width = shrink_to_fit ? 0 : width_px;
    key_.align = align.x < 0.25f   ? TextAlign::Left
                 : align.x > 0.75f ? TextAlign::Right
                                   : TextAlign::Center;
    if (key_.text != text) key_.text = text;

    const TextImage* image = context.device.texts().Get(key_);
    // Glyph widths do not scale exactly with the size: a few tries settle on one that fits.
    for (int tries = 0; shrink_to_fit && width_px > 0 && image && image->width() > width_px &&
                        key_.pixel_size > 1 && tries < 6;
         ++tries) {
        const float k = static_cast<float>(width_px) / static_cast<float>(image->width());
        const int smaller = static_cast<int>(std::floor(static_cast<float>(key_.pixel_size) * k));
        key_.pixel_size = std::max(1, std::min(key_.pixel_size - 1, smaller));
        if (key_.outline > 0)
            key_.outline = std::max(1, static_cast<int>(std::lround(key_.outline * k)));
        image = context.device.texts().Get(key_);
    }
    if (!image || !image->fill) return;
    const Vec2 pixels(image->width(), image->height());
    const Vec2 size = pixels / sf;
    drawn_size_ = size;

    // Top-left corner of the image in local units.
    const Vec2 top_left(rect.min.x + (rect.size().x - size.x) * align.x,
                        rect.min.y + (rect.size().y - size.y) * align.y + size.y);
    Transform* t = transform();
    const Mat4& m = t->local_to_world();
    const Vec2 device_origin = context.ToDevice(Vec2(m * Vec4(top_left, 0, 1)));
    const Vec2 device_x = Vec2(m * Vec4(1, 0, 0, 0)) * Vec2(1, -1);   // device pixels per unit x
    const Vec2 device_y = Vec2(m * Vec4(0, -1, 0, 0)) * Vec2(1, -1);  // per unit down
    // At its natural size and upright the text is drawn on whole pixels, which keeps it sharp.
    const bool upright = std::abs(device_x.y) < 1e-4f && std::abs(device_y.x) < 1e-4f;
    const bool natural =
        upright && std::abs(device_x.x - sf) < 1e-3f * sf && std::abs(device_y.y - sf) < 1e-3f * sf;
    const Vec2 origin = natural ? glm::round(device_origin) : device_origin;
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
    if (image->outline > 0 && image->outline_texture) {
        Color oc = outline_color;
        oc.a *= context.alpha * tint().a;
        draw_quad(*image->outline_texture, Vec2(0), pixels, oc);
    }
    const Vec2 fill_size(image->fill->width(), image->fill->height());
    draw_quad(*image->fill, Vec2(static_cast<float>(image->outline)), fill_size, fill_color);
}

}  // namespace engine
