#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class RectTransform;
class Image;
class Text;
class Graphic;

// Tweens of UI values. Each has its component as the tween's target (kill with
// KillTweens(component)); settings chain on the returned handle as for every tween.

/// The anchored position to `end` (canvas units).
TweenHandle DOAnchorPos(RectTransform* rect, Vec2 end, float duration);
/// The anchored x or y alone; the other coordinate stays free for other tweens.
TweenHandle DOAnchorPosX(RectTransform* rect, float end, float duration);
TweenHandle DOAnchorPosY(RectTransform* rect, float end, float duration);
/// The size delta to `end` (canvas units).
TweenHandle DOSizeDelta(RectTransform* rect, Vec2 end, float duration);
/// An image's fill fraction to `end` (0..1).
TweenHandle DOFillAmount(Image* image, float end, float duration);
/// A graphic's (image's, text's) colour to `end`.
TweenHandle DOColor(Graphic* graphic, const Color& end, float duration);
/// A graphic's alpha alone to `end`.
TweenHandle DOFade(Graphic* graphic, float end, float duration);

}  // namespace engine
