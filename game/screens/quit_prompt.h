#pragma once

#include "engine/core/core.h"

namespace game {

/// The desktop "Quit?" question of the home screen. Esc on the home screen (with nothing open
/// above it) asks; Esc again or "No" closes the question; "Yes" ends the game. Its own object
/// stays active so that it hears the key; `panel` is the question itself.
class QuitPrompt : public engine::Component {
    ENGINE_COMPONENT(QuitPrompt)

public:
    /// The question: dim, window, Yes and No. Hidden until asked.
    engine::Ref<engine::GameObject> panel;
    /// The screen on which Esc asks (the home screen).
    engine::Ref<engine::GameObject> home;

    void Fields(engine::FieldVisitor& v) override;
    /// "Ask", "Yes" and "No" for the buttons and scripts.
    void Actions(engine::ActionVisitor& a) override;
    void Update() override;

    bool asking() const;
    void Ask();
    void Yes();
    void No();

private:
    /// True when the home screen shows and no other screen or toast is open.
    bool HomeOnTop() const;
};

}  // namespace game
