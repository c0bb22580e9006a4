/*
 * Turns Esc into the quit question: each frame Update looks for the key and either closes the open
 * question or, with home on top, asks it. Whether it is open is read from `panel`'s own active
 * flag, so there is no second state to keep in step.
 */
#include "game/screens/quit_prompt.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/run/sound_control.h"
#include "game/screens/popup.h"

namespace game {

void QuitPrompt::Fields(engine::FieldVisitor& v) {
    v("panel", panel);
    v("home", home);
}

void QuitPrompt::Actions(engine::ActionVisitor& a) {
    a("Ask", [this] { Ask(); });
    a("Yes", [this] { Yes(); });
    a("No", [this] { No(); });
}

void QuitPrompt::Update() {
    if (!engine::Input::GetKeyDown("escape")) return;
    // An if/else, so one press cannot both open and close the question.
    if (asking()) {
        No();
    } else if (HomeOnTop()) {
        Ask();
    }
}

bool QuitPrompt::asking() const {
    return panel && panel->active_self();
}

bool QuitPrompt::HomeOnTop() const {
    if (!home || !home->active_in_hierarchy()) return false;
    for (Popup* popup : engine::FindObjectsOfType<Popup>()) {
        if (popup->game_object() != home.get()) return false;
    }
    return true;
}

void QuitPrompt::Ask() {
    if (!panel || asking()) return;
    panel->SetActive(true);
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 1);
}

void QuitPrompt::Yes() {
    // A scripted "Yes" does nothing unless the question is open.
    if (!asking()) return;
    if (engine::Engine* engine = engine::Engine::current()) engine->RequestQuit();
}

void QuitPrompt::No() {
    if (!asking()) return;
    panel->SetActive(false);
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 1);
}

}  // namespace game
