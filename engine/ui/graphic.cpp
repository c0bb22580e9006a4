/*
 * Gives drawable UI elements their shared parts: a RectTransform, a rectangle hit test, the final
 * colour and the conversion of local points to screen vertices.
 */
#include "engine/ui/graphic.h"

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
    v("color", color);
    v("raycast_target", raycast_target);
}

void Graphic::Awake() {
    RectTransform::Of(game_object());
}

RectTransform* Graphic::rect_transform() const {
    return RectTransform::Of(game_object());
}

Color Graphic::DrawColor(float alpha) const {
    Color c = MultiplyColor(color, tint_);
    // With alphas of 0.8 in the colour and 0.5 in the tint, an `alpha` of 0.5 draws at 0.2.
    c.a *= alpha;
    return c;
}

bool Graphic::Raycast(Vec2 world_point) const {
    return rect_transform()->ContainsWorldPoint(world_point);
}

Vertex Graphic::MakeLocalVertex(const UiDrawContext& context, const Mat4& local_to_world,
                                Vec2 local, const Color& color, Vec2 uv) {
    // The 1 in w lets the matrix's translation apply.
    const Vec2 world(local_to_world * Vec4(local, 0, 1));
    return MakeVertex(context.ToDevice(world), color, uv);
}

Color MultiplyColor(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
