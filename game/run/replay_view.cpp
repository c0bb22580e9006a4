/*
 * Passes clicks, drags and scrolls to the live replay popup and drops them when there is none.
 */
#include "game/run/replay_view.h"

#include "game/run/replay_popup.h"

namespace game {

void ReplayView::OnPointerClick(const engine::PointerEvent&) {
    // Every click goes through; no double tap is told apart here.
    if (ReplayPopup* popup = ReplayPopup::instance.get()) popup->TapView();
}

void ReplayView::OnDrag(const engine::PointerEvent& event) {
    if (ReplayPopup* popup = ReplayPopup::instance.get()) popup->Pan(event.world_delta);
}

void ReplayView::OnScroll(const engine::PointerEvent& event) {
    if (ReplayPopup* popup = ReplayPopup::instance.get()) popup->Zoom(event.scroll_delta.y);
}

}  // namespace game
