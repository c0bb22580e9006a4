#pragma once

#include "engine/core/core.h"

namespace engine {
class LineRenderer;
}

namespace game {

/// A swinging hammer's chain: a line from the hammer's pivot (this object) to the head,
/// redrawn every frame. The swing itself and the hit come from the template's bodies.
class Hammer : public engine::Component {
    ENGINE_COMPONENT(Hammer)

public:
    /// The chain, two points in world space.
    engine::Ref<engine::LineRenderer> line;
    /// The hammer head: the chain's far end.
    engine::Ref<engine::Transform> hammer;

    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Fields(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Awake() override;
    void Update() override;
};

}  // namespace game
