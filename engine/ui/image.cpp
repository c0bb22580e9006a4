/*
 * Turns an image's settings into textured triangles and draws them. Draw takes the rectangle from
 * the RectTransform, and BuildLocalMesh narrows it with DrawnRect and emits a plain quad, a
 * nine-part grid or a partial fill in local space. Draw then converts those points to vertices and
 * keeps them until something in the mesh key changes. The texture is not part of that cache: it is
 * requested on every draw that gets that far, at the size the sprite covers.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_cache.h"

namespace engine {

namespace {

// Start direction of a radial sweep, degrees counter-clockwise from +x.
float RadialStartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Bottom:
            return -90;
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Top:
            return 90;
        case FillOrigin::Left:
            return 180;
    }
    return 0;
}

// Where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
Vec2 SquareEdgePoint(float degrees) {
    // Dividing by the larger component pushes the unit direction out to the square's edge: 45
    // degrees gives the corner (1, 1), and 0 degrees gives (1, 0). Sine and cosine are never both
    // zero, so the divisor is above 0.
    const float a = degrees * kDeg2Rad;
    const Vec2 d(std::cos(a), std::sin(a));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so negative angles need a full turn added: -90 becomes
    // 270.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

}  // namespace

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("sprite", sprite);
    // "type" names the component in templates, so the image type goes by "image_type".
    v("image_type", type);
    v("preserve_aspect", preserve_aspect);
    v("fill_method", fill_method);
    v("fill_origin", fill_origin);
    v("fill_amount", fill_amount);
    v("fill_clockwise", fill_clockwise);
}

Vec2 Image::NativeSize() const {
    if (!sprite) return Vec2(0);
    // A 200 x 100 pixel sprite at 50 pixels per unit is 400 x 200 canvas units.
    return Vec2(sprite->width(), sprite->height()) *
           (kReferencePixelsPerUnit / sprite->pixels_per_unit());
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rect_transform();
    // With both anchors at one point the parent's size adds nothing to the rectangle, so the size
    // delta set next is the full size.
    rt->set_anchor_max(rt->anchor_min());
    rt->set_size_delta(NativeSize());
}

UiRect Image::DrawnRect(const UiRect& rect) const {
    // Sliced images ignore preserve_aspect, because their borders already keep their shape while
    // the middle stretches.
    if (!preserve_aspect || !sprite || type == ImageType::Sliced) return rect;
    const Vec2 size = rect.size();
    // Empty rectangles or sprites have no usable ratio, and the divisions below need sizes above
    // 0.
    if (size.x <= 0 || size.y <= 0 || sprite->width() <= 0 || sprite->height() <= 0) return rect;
    const float sprite_ratio =
        static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    const float rect_ratio = size.x / size.y;
    // Shrink one side, keeping the pivot where it is (the pivot sits at the local origin).
    const Vec2 pivot = -rect.min / size;
    Vec2 drawn = size;
    if (sprite_ratio > rect_ratio) {
        drawn.y = size.x / sprite_ratio;
    } else {
        drawn.x = size.y * sprite_ratio;
    }
    // The space given up is split by the pivot. A 2:1 sprite in a 100 x 100 rectangle with a
    // centred pivot is drawn 100 x 50, from (-50, -25) to (50, 25).
    const Vec2 min = rect.min + (size - drawn) * pivot;
    return {min, min + drawn};
}

void Image::BuildLocalMesh(const UiRect& rect, std::vector<MeshPoint>& out) const {
    out.clear();
    const UiRect r = DrawnRect(rect);
    if (r.size().x <= 0 || r.size().y <= 0) return;
    // A Sliced image that has no sprite, or whose sprite does not report itself as sliced, falls
    // through to the stretched quad at the end.
    if (type == ImageType::Sliced && sprite && sprite->sliced()) {
        AddSliced(r, out);
        return;
    }
    if (type == ImageType::Filled) {
        AddFilled(r, out);
        return;
    }
    // Local y points up while texture v runs down, so the bottom corners take v = 1.
    const MeshPoint bl{r.min, {0, 1}}, tl{{r.min.x, r.max.y}, {0, 0}}, tr{r.max, {1, 0}},
        br{{r.max.x, r.min.y}, {1, 1}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// Needs a sprite, which BuildLocalMesh checks before the call. Appends up to nine quads, cut at
// the four x and four y lines where the borders end.
void Image::AddSliced(const UiRect& r, std::vector<MeshPoint>& out) const {
    const Borders& b = sprite->border();
    const float to_units = kReferencePixelsPerUnit / sprite->pixels_per_unit();
    const Vec2 size = r.size();
    float left = b.left * to_units, right = b.right * to_units;
    float bottom = b.bottom * to_units, top = b.top * to_units;
    // Borders wider than the rectangle shrink together, as a slice panel squeezed small does.
    if (left + right > size.x && left + right > 0) {
        // Both borders take the same factor, so they keep their proportion and meet without
        // overlapping: 30 + 30 on a width of 40 becomes 20 + 20. The texture coordinates below
        // still use the full borders, so the border art is squeezed, not cropped.
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > size.y && bottom + top > 0) {
        const float k = size.y / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
    const float xs[4] = {r.min.x, r.min.x + left, r.max.x - right, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + bottom, r.max.y - top, r.max.y};
    const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float vs[4] = {1, 1 - b.bottom / h, b.top / h, 0};
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            // A side without a border, or a middle squeezed away by the borders, gives a cell with
            // no area, which is left out.
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            const MeshPoint p00{{xs[ix], ys[iy]}, {us[ix], vs[iy]}};
            const MeshPoint p01{{xs[ix], ys[iy + 1]}, {us[ix], vs[iy + 1]}};
            const MeshPoint p11{{xs[ix + 1], ys[iy + 1]}, {us[ix + 1], vs[iy + 1]}};
            const MeshPoint p10{{xs[ix + 1], ys[iy]}, {us[ix + 1], vs[iy]}};
            out.insert(out.end(), {p00, p01, p11, p00, p11, p10});
        }
    }
}

// Cuts positions and texture coordinates by the same fraction, so a growing fill uncovers the
// sprite instead of stretching it. A fill of 0 leaves the output empty, and Draw then submits
// nothing.
void Image::AddFilled(const UiRect& r, std::vector<MeshPoint>& out) const {
    const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
    if (fill <= 0) return;
    const Vec2 size = r.size();
    auto point = [&r, &size](Vec2 uv_unit) {
        // uv_unit: 0..1 across the rectangle, y up.
        return MeshPoint{r.min + uv_unit * size, {uv_unit.x, 1 - uv_unit.y}};
    };
    auto quad = [&](Vec2 lo, Vec2 hi) {
        const MeshPoint bl = point(lo), tl = point({lo.x, hi.y}), tr = point(hi),
                        br = point({hi.x, lo.y});
        out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    };
    if (fill_method == FillMethod::Horizontal) {
        // Any origin other than Right fills from the left; likewise below, any origin other than
        // Top fills from the bottom.
        if (fill_origin == FillOrigin::Right) {
            quad({1 - fill, 0}, {1, 1});
        } else {
            quad({0, 0}, {fill, 1});
        }
        return;
    }
    if (fill_method == FillMethod::Vertical) {
        if (fill_origin == FillOrigin::Top) {
            quad({0, 1 - fill}, {1, 1});
        } else {
            quad({0, 0}, {1, fill});
        }
        return;
    }
    // A full radial fill covers the whole rectangle, so two triangles replace the fan.
    if (fill >= 1) {
        quad({0, 0}, {1, 1});
        return;
    }
    // Radial: a fan from the centre through the rectangle's corners that lie inside the sweep.
    // Angles are taken in the rectangle's unit square, so a quarter fill is a quarter of any
    // rectangle.
    const float start = RadialStartAngle(fill_origin);
    const float sweep = fill * 360.0f;
    const float dir = fill_clockwise ? -1.0f : 1.0f;
    // Sweep angles at which the fan bends: slot 0 stays at 0 for the start, then come up to four
    // corners and the end of the sweep, hence six.
    std::array<float, 6> steps{};
    std::size_t count = 1;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Measures each corner as the distance travelled from the start in the sweep's direction.
        // From Top, clockwise, with a fill of 0.25 the sweep is 90: the 45 degree corner lies at
        // 45 and is kept, while 135 wraps to 315 and is dropped. The steps 0, 45, 90 give two
        // triangles over the top right quarter.
        const float t = Wrap360((corner - start) * dir);
        if (t > 0 && t < sweep) steps[count++] = t;
    }
    // The corners come in a fixed order that need not match the sweep, and unsorted steps would
    // make triangles overlap. Slot 0 is left out because it already holds the smallest value.
    for (std::size_t i = 2; i < count; ++i) {  // at most four angles: an insertion sort
        for (std::size_t j = i; j > 1 && steps[j] < steps[j - 1]; --j) std::swap(steps[j], steps[j - 1]);
    }
    steps[count++] = sweep;
    auto edge = [&](float t) {
        // The edge point lies in -1..1, and adding 1 and halving brings it to the 0..1 range that
        // point expects.
        const Vec2 unit = SquareEdgePoint(start + dir * t);
        return point((unit + Vec2(1)) * 0.5f);
    };
    const MeshPoint center = point({0.5f, 0.5f});
    for (std::size_t i = 0; i + 1 < count; ++i) {
        out.insert(out.end(), {center, edge(steps[i]), edge(steps[i + 1])});
    }
}

void Image::Draw(const UiDrawContext& context) {
    RectTransform* rt = rect_transform();
    const UiRect rect = rt->rect();
    const Color color = DrawColor(context.alpha);
    if (color.a <= 0 || rect.size().x <= 0 || rect.size().y <= 0) return;
    Transform* t = transform();

    // Holds the inputs the cached vertices are built from. A new setting that changes the mesh or
    // its colour must be added here, or the image keeps showing old vertices.
    const MeshKey key{.world_version = t->world_version(),
                      .rect = rect,
                      .color = color,
                      .type = type,
                      .preserve_aspect = preserve_aspect,
                      .fill_method = fill_method,
                      .fill_origin = fill_origin,
                      .fill_amount = fill_amount,
                      .fill_clockwise = fill_clockwise,
                      .sprite_id = sprite ? sprite->id() : 0,
                      .screen_height = context.screen_height,
                      .scale_factor = context.scale_factor};
    // has_mesh_ forces the first build even if the key happens to equal the default one. An empty
    // result is cached too, so an image with nothing to show is not rebuilt each time.
    if (!has_mesh_ || !(key == key_)) {
        const Mat4& m = t->local_to_world();
        vertices_.clear();
        BuildLocalMesh(rect, mesh_points_);
        for (const MeshPoint& p : mesh_points_) {
            vertices_.push_back(MakeLocalVertex(context, m, p.position, color, p.uv));
        }
        key_ = key;
        has_mesh_ = true;
        ++mesh_builds_;
    }
    if (vertices_.empty()) return;

    const Texture* texture = nullptr;
    if (sprite) {
        // Mirrored objects have a negative scale, but a texture size has to be positive.
        const Vec3 lossy = glm::abs(t->lossy_scale());
        Vec2 pixels = DrawnRect(rect).size();
        // Slices are requested at the sprite's native size, not the rectangle's, since the borders
        // do not grow with the rectangle.
        if (type == ImageType::Sliced && sprite->sliced()) pixels = NativeSize();
        pixels *= Vec2(lossy);
        if (pixels.x < 1 || pixels.y < 1) return;
        texture = context.device.sprites().Get(*sprite, pixels.x, pixels.y);
        if (!texture) return;
    }
    context.device.DrawGeometry(texture, vertices_);
}

}  // namespace engine
