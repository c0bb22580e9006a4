/*
 * Turns a pointer position on the bar into a fraction of the bar's width and hands it to the
 * replay popup.
 */
#include "game/run/replay_timeline.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "game/run/replay_popup.h"

namespace game {

void ReplayTimeline::ScrubAt(engine::Vec2 ui_world) {
    auto* rect = GetComponent<engine::RectTransform>();
    ReplayPopup* popup = ReplayPopup::instance.get();
    if (!rect || !popup) return;
    const engine::UiRect bounds = rect->WorldBounds();
    const float width = bounds.size().x;
    if (width <= 0) return;
    // Clamped, so a drag past either end holds at 0 or 1.
    popup->ScrubTo(std::clamp((ui_world.x - bounds.min.x) / width, 0.0f, 1.0f));
}

}  // namespace game
