/*
 * Draws text as textured quads placed by the object's transform. Drawing works out how many screen
 * pixels the glyphs cover, rounds that to a raster size, asks the device's text cache for the
 * image and scales it back to local units. The measured block size is kept per unit of font size,
 * and bounds use it afterwards; until then they rely on an estimate from the character count.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {

Vec2 ToWorld(const Mat4& m, Vec2 local) {
    return Vec2(m * Vec4(local.x, local.y, 0, 1));
}

// Fraction of the block left of / above the anchor point.
Vec2 BlockAnchorFraction(TextAnchor anchor) {
    // Relies on the anchors being numbered row by row, three to a row from the top left: 5 gives
    // column 2 and row 1, so (1, 0.5), the middle of the right edge.
    const int i = static_cast<int>(anchor);
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

constexpr int kMaxRaster = 512;

}  // namespace

void TextMesh::Fields(FieldVisitor& v) {
    v("text", text_);
    v("font_size", font_size_);
    v("face", face_);
    v("color", color_);
    v("alignment", alignment_);
    v("anchor", anchor_);
    v("wrap_width", wrap_width_);
    v("outline_width", outline_width_);
    v("outline_color", outline_color_);
    RendererFields(v);
}

int TextMesh::QuantiseTextSize(float pixels) {
    // The small subtraction absorbs float noise: 32.0005 stays at 32 instead of jumping to 33 and
    // building another texture.
    const int wanted = std::max(1, static_cast<int>(std::ceil(pixels - 1e-3f)));
    if (wanted <= 48) return wanted;
    // Above 48 px, steps of a twelfth of an octave (6 %): sharp enough, few rebuilds on zoom.
    float step = 48.0f;
    while (step < static_cast<float>(wanted) && step < kMaxRaster) step *= 1.0594631f;
    // For 50 pixels one step takes 48 to about 50.85, which rounds up to 51. Larger requests stop
    // at 512 and are stretched when drawn.
    return std::min(kMaxRaster, static_cast<int>(std::ceil(step)));
}

Vec2 TextMesh::LocalSize() const {
    // The measurement counts only for the text it was taken from, but it scales with font_size_,
    // so a new font size needs no new draw.
    if (!measured_text_.empty() && measured_text_ == text_) return measured_ * font_size_;
    // Before the first draw: DejaVu Sans averages about 0.6 em per character, 1.17 em per line.
    std::size_t lines = 1, longest = 0, current = 0;
    for (char c : text_) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // UTF-8 continuation bytes were skipped by the test above, so a two-byte letter such
            // as é counts once.
            longest = std::max(longest, ++current);
        }
    }
    return Vec2(0.6f * static_cast<float>(longest), 1.17f * static_cast<float>(lines)) * font_size_;
}

WorldRect TextMesh::bounds() const {
    WorldRect rect;
    // The default rectangle is empty and overlaps nothing.
    if (text_.empty()) return rect;
    const Vec2 size = LocalSize();
    const Vec2 f = BlockAnchorFraction(anchor_);
    const float left = -f.x * size.x, top = f.y * size.y;
    const Mat4& m = transform()->local_to_world();
    // All four corners are transformed because under rotation any of them can become an extreme.
    for (Vec2 p : {Vec2(left, top), Vec2(left + size.x, top), Vec2(left + size.x, top - size.y),
                   Vec2(left, top - size.y)}) {
        rect.Encapsulate(ToWorld(m, p));
    }
    return rect;
}

void TextMesh::Draw(RenderContext& context) {
    if (text_.empty() || color_.a <= 0 || font_size_ <= 0) return;
    const Mat4& m = transform()->local_to_world();
    // The length of the transformed y axis, so glyph height alone sets the raster size; stretching
    // x does not.
    const float scale = glm::length(Vec2(m[1]));
    const float wanted_px = font_size_ * scale * context.pixels_per_unit;
    if (wanted_px < 1) return;
    const int raster = QuantiseTextSize(wanted_px);
    const float per_pixel = font_size_ / static_cast<float>(raster);  // local units per raster px
    TextKey key;
    key.text = text_;
    key.face = face_;
    key.pixel_size = raster;
    // Any positive outline gets at least one pixel. With font size 2 and raster 32 a pixel is
    // 0.0625 units, so a width of 0.1 is 1.6 pixels and becomes 2.
    key.outline = outline_width_ > 0
                      ? std::max(1, static_cast<int>(std::lround(outline_width_ / per_pixel)))
                      : 0;
    key.wrap_width = wrap_width_ > 0 ? static_cast<int>(std::lround(wrap_width_ / per_pixel)) : 0;
    key.align = alignment_;
    const TextImage* image = context.device.texts().Get(key);
    if (!image) return;

    const Vec2 size =
        Vec2(static_cast<float>(image->width()), static_cast<float>(image->height())) * per_pixel;
    // The stored size includes the outline margin, since the image's width and height do.
    measured_text_ = text_;
    measured_ = size / font_size_;
    const Vec2 f = BlockAnchorFraction(anchor_);
    const float left = -f.x * size.x, top = f.y * size.y;
    // Local y points up while texture v runs down, hence t - h for the lower corners. Each quad is
    // flushed at once because fill and outline use different textures.
    auto quad = [&](const Texture& texture, float inset, const Color& tint) {
        const float w = static_cast<float>(texture.width()) * per_pixel;
        const float h = static_cast<float>(texture.height()) * per_pixel;
        const float l = left + inset, t = top - inset;
        const Vec2 corners[4] = {
            context.ToScreen(ToWorld(m, {l, t})), context.ToScreen(ToWorld(m, {l + w, t})),
            context.ToScreen(ToWorld(m, {l + w, t - h})), context.ToScreen(ToWorld(m, {l, t - h}))};
        static const Vec2 kUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        context.mesh.AddTexturedQuad(corners, kUvs, tint);
        context.mesh.Flush(context.device, &texture);
    };
    if (image->outline_texture) {
        Color outline = outline_color_;
        // Fading the text colour fades its outline too.
        outline.a *= color_.a;
        quad(*image->outline_texture, 0, outline);
    }
    // Drawn second to lie over the outline, and moved in by the outline width so the glyphs line
    // up.
    quad(*image->fill, static_cast<float>(image->outline) * per_pixel, color_);
}

}  // namespace engine
