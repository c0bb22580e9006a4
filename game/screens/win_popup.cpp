/*
 * Plays a click sound each time the popup is enabled and, on the wired "Next" action, schedules
 * the load of the splash scene.
 */
#include "game/screens/win_popup.h"

#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/data/scene_enum.h"
#include "game/run/sound_control.h"

namespace game {

void WinPopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Next", [this] { Next(); });
    a("GetBonus", [this] { GetBonus(); });
}

void WinPopup::OnEnable() {
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 1);
}

void WinPopup::Next() {
    // The flag is not cleared on reopening, so one popup object schedules at most one load.
    if (next_called_) return;
    next_called_ = true;
    engine::DelayedCall(
        0.8f,
        [] {
            if (auto* scenes = engine::SceneManager::current()) {
                scenes->LoadScene(static_cast<int>(SceneEnum::Splash));
            }
        },
        engine::TimeKind::Real, this);
}

void WinPopup::GetBonus() {}

}  // namespace game
