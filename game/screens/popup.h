#pragma once

#include <any>

#include "engine/core/core.h"

namespace game {

/// The base of every screen: a panel that opens with a short scale-in of `main`, closes at
/// once or with a scale-out, and clicks when it does. Its animations run on real time, so
/// screens animate while the game is paused or slowed. A popup is open exactly while its
/// object is active.
class Popup : public engine::Component {
    ENGINE_COMPONENT(Popup)

public:
    /// The content panel animated at opening.
    engine::Ref<engine::Transform> main;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    /// "Show", "Hide" and "HideScale" for wired buttons and scripts.
    void Actions(engine::ActionVisitor& a) override;

    /// Opens: `main` from scale 0.6 to 1 in 0.2 s, the object activated, a click. `data` is for
    /// screens that take one (the shop: hero or vehicle); the base ignores it.
    virtual void Show(const std::any& data = {});
    /// Closes at once, with a click.
    virtual void Hide();
    /// Scales the whole popup to 0 in 0.2 s, then closes it and puts its scale back.
    virtual void HideScale();
};

}  // namespace game
