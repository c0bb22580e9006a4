/*
 * Plays a click and then loads the splash scene after a short pause, which leaves the sound time
 * to start.
 */
#include "game/screens/lose_popup.h"

#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/data/scene_enum.h"
#include "game/run/sound_control.h"

namespace game {

void LosePopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Retry", [this] { Retry(); });
}

void LosePopup::Retry() {
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 1);
    engine::DelayedCall(
        0.1f,
        [] {
            // The scene manager is looked up when the delay ends; without one, nothing is loaded.
            if (auto* scenes = engine::SceneManager::current()) {
                scenes->LoadScene(static_cast<int>(SceneEnum::Splash));
            }
        },
        engine::TimeKind::Real, this);
}

}  // namespace game
