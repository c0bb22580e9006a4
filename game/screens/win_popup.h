#pragma once

#include "game/screens/popup.h"

namespace game {

/// A small screen that only leads back to the menu (opened by scene wiring only).
class WinPopup : public Popup {
    ENGINE_COMPONENT(WinPopup)

public:
    void Actions(engine::ActionVisitor& a) override;
    void OnEnable() override;
    /// The first call loads the splash scene 0.8 s (real time) later; later calls do nothing.
    void Next();
    void GetBonus();

private:
    bool next_called_ = false;
};

}  // namespace game
