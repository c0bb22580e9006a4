#pragma once

#include "engine/core/core.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

/// A homing missile. It hangs still until the figure comes within 40 units, then flies along
/// its right axis at `speed`, steering toward the figure. On touching a body segment it
/// explodes on the next frame; the launcher variant latches onto the segment instead, drags it
/// and explodes 5 game seconds later. It reacts to its first segment contact only.
class MissingHome : public engine::Component {
    ENGINE_COMPONENT(MissingHome)

public:
    /// Within this distance of the figure the missile flies.
    static constexpr float kHomingRange = 40;
    /// Game seconds a latched launcher missile flies on before it explodes.
    static constexpr float kLauncherFuse = 5;
    /// A latched missile pushes harder.
    static constexpr float kLatchSpeedUp = 1.1f;

    bool is_launcher = false;
    /// Flight speed along the right axis, units per second.
    float speed = 20;
    /// Steering gain (degrees per second at a right angle to the figure).
    float rotate_speed = 200;
    /// Explosion effect.
    engine::Ref<engine::Transform> par;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    bool completed() const { return completed_; }

private:
    engine::Sequence IEExplosion(engine::Ref<engine::Transform> other, float duration);

    engine::Ref<engine::Rigidbody2D> rig_;
    bool completed_ = false;
};

}  // namespace game
