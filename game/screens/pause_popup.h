#pragma once

#include "game/screens/popup.h"

namespace game {

/// The pause screen: while open the game's time scale is 0 and slow motion cannot be asked for.
class PausePopup : public Popup {
    ENGINE_COMPONENT(PausePopup)

public:
    void Actions(engine::ActionVisitor& a) override;
    void OnEnable() override;
    void OnDisable() override;

    void Resume();
    void ToMenu();
};

}  // namespace game
