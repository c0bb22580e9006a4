#pragma once

#include "engine/core/core.h"
#include "engine/core/event.h"

namespace game {

/// A pressable level object: a press of the pointer on this object's collider (one that no
/// screen took first) invokes `onClick`. Does nothing when nothing is wired.
class ButtonCollider : public engine::Component {
    ENGINE_COMPONENT(ButtonCollider)

public:
    engine::Event onClick;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    void OnMouseDown() override;
};

}  // namespace game
