/*
 * Each function builds on TweenTo, handing it the component as target, a getter for the current
 * value, a setter, the end value and the duration. The lambdas hold the raw component pointer, so
 * it must stay valid as long as they can be called. Position and size go through RectTransform's
 * setters, while fill and colour are written straight to the fields.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

TweenHandle DOAnchorPos(RectTransform* rect, Vec2 end, float duration) {
    return TweenTo<Vec2>(
        rect, [rect] { return rect->anchored_position(); },
        [rect](const Vec2& v) { rect->set_anchored_position(v); }, end, duration);
}

TweenHandle DOAnchorPosX(RectTransform* rect, float end, float duration) {
    return TweenTo<float>(
        rect, [rect] { return rect->anchored_position().x; },
        [rect](const float& x) {
            // Reads y afresh on each write; a y captured at the start would undo a DOAnchorPosY
            // running on the same rect.
            rect->set_anchored_position({x, rect->anchored_position().y});
        },
        end, duration);
}

TweenHandle DOAnchorPosY(RectTransform* rect, float end, float duration) {
    return TweenTo<float>(
        rect, [rect] { return rect->anchored_position().y; },
        [rect](const float& y) { rect->set_anchored_position_y(y); }, end, duration);
}

TweenHandle DOSizeDelta(RectTransform* rect, Vec2 end, float duration) {
    return TweenTo<Vec2>(
        rect, [rect] { return rect->size_delta(); },
        [rect](const Vec2& v) { rect->set_size_delta(v); }, end, duration);
}

TweenHandle DOFillAmount(Image* image, float end, float duration) {
    return TweenTo<float>(
        image, [image] { return image->fill_amount; },
        [image](const float& f) { image->fill_amount = f; }, end, duration);
}

TweenHandle DOColor(Graphic* graphic, const Color& end, float duration) {
    // Replaces the whole colour, alpha included, so alongside a DOFade on the same graphic the
    // later write decides the alpha.
    return TweenTo<Color>(
        graphic, [graphic] { return graphic->color; },
        [graphic](const Color& c) { graphic->color = c; }, end, duration);
}

TweenHandle DOFade(Graphic* graphic, float end, float duration) {
    return TweenTo<float>(
        graphic, [graphic] { return graphic->color.a; },
        [graphic](const float& a) { graphic->color.a = a; }, end, duration);
}

}  // namespace engine
