/*
 * Shows a toast on one reused panel: it sets the text and colour, restarts the pop and drift, and
 * schedules the hide. Since the panel is shared, each new toast first cancels the tweens and the
 * timer of the one before.
 */
#include "game/screens/noti_popup.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/run/sound_control.h"

namespace game {

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

void NotiPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("txtNoti", txtNoti);
    v("successColor", successColor);
    v("failColor", failColor);
}

void NotiPopup::OnDestroy() {
    tweenDelay.Kill();
}

void NotiPopup::ShowNoti(const std::string& noti, bool success) {
    Show();
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 1);
    std::string text = noti;
    engine::Engine* engine = engine::Engine::current();
    // The wording changes only when an engine is present and its platform is not Android.
    if (engine && engine->device().Platform() != engine::PlatformKind::Android) {
        text = ReplaceAll(text, "outfit", "character");
    }

    game_object()->SetActive(true);
    if (engine::Transform* panel = main.get()) {
        engine::RectTransform* rect = engine::RectTransform::Of(panel->game_object());
        // The scale runs on the transform and the drift on the rect, so both are cleared before
        // the panel returns to its starting size and place.
        engine::KillTweens(panel);
        engine::KillTweens(rect);
        panel->set_local_scale(engine::Vec3(0.6f));
        engine::DOScale(panel, 1.0f, 0.2f).SetUpdate(engine::TimeKind::Real);
        panel->set_local_position(engine::Vec3(0));
        engine::DOAnchorPosY(rect, 100, 1.2f).SetUpdate(engine::TimeKind::Real);
    }

    if (engine::Text* label = txtNoti.get()) {
        label->text = text;
        label->color = success ? successColor : failColor;
    }

    // Without this, a toast shown 1 s after another would be hidden by the old timer after only
    // 0.5 s.
    tweenDelay.Kill();
    engine::Ref<NotiPopup> self(this);
    tweenDelay = engine::DelayedCall(
        1.5f,
        [self] {
            if (self) self->game_object()->SetActive(false);
        },
        engine::TimeKind::Real, this);
}

void NotiPopup::ShowAdsNotAvailable() {
    ShowNoti("Load failed! Please try again", false);
}

}  // namespace game
