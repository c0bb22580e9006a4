#pragma once

#include "engine/core/core.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class PoolObject;

/// One meteor: it hangs until the launch, then falls straight down at 100 units per second and
/// bursts on the ground or on the figure; a meteor from a shower goes back to it, one placed
/// in the level is spent.
class Meteorit : public engine::Component {
    ENGINE_COMPONENT(Meteorit)

public:
    static constexpr float kFallSpeed = 100;

    /// Burst effect.
    engine::Ref<engine::GameObject> par;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

    /// The shower that dropped it.
    void Init(PoolObject* pool);
    PoolObject* pool() const { return pool_.get(); }
    engine::Rigidbody2D* rig() const { return rig_.get(); }

private:
    engine::Sequence IEStart();
    void Burst(engine::GameObject* other);

    engine::Ref<PoolObject> pool_;
    engine::Ref<engine::Rigidbody2D> rig_;
};

}  // namespace game
