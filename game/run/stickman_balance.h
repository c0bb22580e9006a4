#pragma once

#include "engine/core/core.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

/// Holds a segment at a target angle: every frame while enabled it turns the segment's body
/// toward `targetRotation` along the shorter way (a move at the next physics step, not a
/// torque). Gives a riding figure its stiff pose and lets segments steady themselves in flight.
class StickmanBalance : public engine::Component {
    ENGINE_COMPONENT(StickmanBalance)

public:
    /// Degrees.
    float targetRotation = 0;
    engine::Ref<engine::Rigidbody2D> rb;
    /// Turning rate factor: the interpolation factor is force × frame time, clamped to 0..1.
    float force = 300000;
    /// `force` as it was at creation.
    float init_force = 300000;
    /// Fastest turn of the hold in degrees per second (0: no limit). A hold that snaps a
    /// limb round in one step pulls harder than its joint can take.
    float max_turn_speed = 0;

    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
};

}  // namespace game
