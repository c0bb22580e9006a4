#pragma once

#include "engine/core/core.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

/// The ordinary bomb: it goes off `life_time` real seconds after the launch, or at once when
/// something hits it harder than `force_can_break`. Its blast ends a vehicle ride (the figure's
/// and the vehicle's crash flags) and throws loose bodies away. In the home-screen demo it goes
/// off only by its timer.
class BombReactiveForce : public engine::Component {
    ENGINE_COMPONENT(BombReactiveForce)

public:
    /// The push is the velocity the blast gives a loose body, force_push × this, whatever the
    /// frame rate.
    static constexpr float kPushTimeStep = 1.0f / 60.0f;

    /// Relative contact speed above which the bomb explodes (units per second).
    float force_can_break = 20;
    /// Strength of the blast push on loose bodies.
    float force_push = 1000;
    /// The explosion effect (inactive until the blast).
    engine::Ref<engine::GameObject> par;
    /// Blast radius, world units.
    float radius_effect = 5;
    /// Real seconds between the launch and the timed explosion.
    float life_time = 5;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// The blast: shows the effect, raises crash flags, pushes loose bodies, destroys the bomb.
    void bomb();

    bool exploded() const { return exploded_; }

private:
    engine::Sequence IEStart();

    engine::Ref<engine::Rigidbody2D> rig_;
    bool exploded_ = false;
};

}  // namespace game
