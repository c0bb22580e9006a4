/*
 * Shows `panel` while the UI is taller than wide, checked on enabling and every frame after; an
 * 800 by 800 screen counts as landscape.
 */
#include "game/screens/rotate_hint.h"

#include "engine/ui/ui_system.h"

namespace game {

void RotateHint::Fields(engine::FieldVisitor& v) {
    v("panel", panel);
}

void RotateHint::OnEnable() { Refresh(); }

void RotateHint::Update() { Refresh(); }

void RotateHint::Refresh() {
    engine::UiSystem* ui = engine::UiSystem::current();
    if (!ui || !panel) return;
    const engine::Vec2 screen = ui->screen_size();
    const bool portrait = screen.y > screen.x;
    if (panel->active_self() != portrait) panel->SetActive(portrait);
}

}  // namespace game
