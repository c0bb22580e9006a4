#pragma once

#include <string>

#include "engine/core/core.h"

namespace game {

/// Reports to the run tally when a body segment meets this object (a hammer's head, a sliding
/// platform, a door): hazards that act by being met rather than by firing. `kind` names it.
class HazardTally : public engine::Component {
    ENGINE_COMPONENT(HazardTally)

public:
    std::string kind = "prop";

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
