#pragma once

#include "game/screens/popup.h"

namespace game {

/// A small screen that only leads back to the menu (opened by scene wiring only).
class LosePopup : public Popup {
    ENGINE_COMPONENT(LosePopup)

public:
    void Actions(engine::ActionVisitor& a) override;
    /// A click, then the splash scene 0.1 s (real time) later.
    void Retry();
};

}  // namespace game
