/*
 * Maps each Ease to a tweeny curve run from 0 to 1, with one process-wide default standing in for
 * Ease::Default.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

namespace engine {

namespace {
Ease default_ease = Ease::OutQuad;
}

// Passing Ease::Default restores OutQuad. Stored as it is, it would resolve to itself and Evaluate
// would return t unchanged.
void SetDefaultEase(Ease ease) { default_ease = ease == Ease::Default ? Ease::OutQuad : ease; }
Ease DefaultEase() { return default_ease; }

float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    // Resolved at each call, so a new default also changes running tweens that use Ease::Default.
    if (ease == Ease::Default) ease = default_ease;
    switch (ease) {
        case Ease::Default:
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce:
            return E::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.0f, 1.0f);
        // This curve rises above 1 before it settles there.
        case Ease::OutBack:
            return E::backOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

}  // namespace engine
