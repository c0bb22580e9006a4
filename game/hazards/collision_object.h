#pragma once

#include "engine/core/core.h"
#include "engine/core/event.h"

namespace game {

/// A designer relay: every solid contact of this object's collider invokes `on_collision`
/// (sparks, a sound, a door). Does nothing when nothing is wired.
class CollisionObject : public engine::Component {
    ENGINE_COMPONENT(CollisionObject)

public:
    engine::Event on_collision;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
