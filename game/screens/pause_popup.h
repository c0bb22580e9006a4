#pragma once

#include "game/screens/popup.h"

namespace game {

/// The pause screen: while open the game is paused (time scale 0 whatever else sets it) and
/// slow motion cannot be asked for; closing it brings back the scale slow motion has reached.
class PausePopup : public Popup {
    ENGINE_COMPONENT(PausePopup)

public:
    /// The resume button: Esc taps it while it can be tapped.
    engine::Ref<engine::GameObject> btn_resume;

    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void OnEnable() override;
    void OnDisable() override;

    void Resume();
    void ToMenu();

private:
    bool control_before_ = true;
};

}  // namespace game
