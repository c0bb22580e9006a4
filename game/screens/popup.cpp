/*
 * Opens and closes a screen by switching its object active, with a click each time. Show scales
 * only `main`, while HideScale shrinks the popup's own transform and leaves the closing to the
 * tween's completion.
 */
#include "game/screens/popup.h"

#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "game/run/sound_control.h"

namespace game {

namespace {

void PlayClick() {
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 1);
}

}  // namespace

void Popup::Fields(engine::FieldVisitor& v) {
    v("main", main);
}

void Popup::Actions(engine::ActionVisitor& a) {
    a("Show", [this] { Show(); });
    a("Hide", [this] { Hide(); });
    a("HideScale", [this] { HideScale(); });
}

void Popup::Show(const std::any& /*data*/) {
    if (engine::Transform* panel = main.get()) {
        // A tween still running on the panel would fight the fresh start at 0.6.
        engine::KillTweens(panel);
        panel->set_local_position(engine::Vec3(0));
        panel->set_local_scale(engine::Vec3(0.6f));
        engine::DOScale(panel, 1.0f, 0.2f).SetUpdate(engine::TimeKind::Real);
    }
    game_object()->SetActive(true);
    PlayClick();
}

void Popup::Hide() {
    game_object()->SetActive(false);
    PlayClick();
}

void Popup::HideScale() {
    if (engine::Transform* panel = main.get()) engine::KillTweens(panel);
    engine::Ref<Popup> self(this);
    engine::DOScale(transform(), 0.0f, 0.2f).SetUpdate(engine::TimeKind::Real).OnComplete([self] {
        if (!self) return;
        // Show never touches this scale, so left at 0 the popup would reopen invisible.
        self->transform()->set_local_scale(engine::Vec3(1));
        self->game_object()->SetActive(false);
    });
    PlayClick();
}

}  // namespace game
