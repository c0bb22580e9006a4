#pragma once

#include <vector>

#include "engine/core/core.h"

namespace game {

class Stickman;

/// A boost pad or wind zone: a trigger that pushes the figure along the zone's right axis with
/// `speed` every physics step the figure is inside it (once per step, however many of its
/// segments are in the zone). With `is_smoke` the zone's own sprite is hidden at creation and
/// only its effects (streaks, smoke) show.
class Speedup : public engine::Component {
    ENGINE_COMPONENT(Speedup)

public:
    bool is_smoke = false;
    /// Push strength handed to the figure.
    float speed = 0;

    unsigned FrameCallMask() const override { return engine::kFixedUpdateCall; }
    void Fields(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

    /// Pushes the figure `other` belongs to, unless it was pushed in this step already.
    void Push(engine::Collider2D* other);

private:
    // Figures pushed since the last physics step began.
    std::vector<Stickman*> pushed_;
};

}  // namespace game
