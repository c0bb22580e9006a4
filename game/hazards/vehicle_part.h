#pragma once

#include <deque>

#include "engine/core/core.h"
#include "engine/core/prefab.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

/// Given to every loose piece of a broken vehicle: makes sparks where it hits something (at
/// most two in its life, 1 s of game time apart) and hides itself once it leaves the view.
class VehiclePart : public engine::Component {
    ENGINE_COMPONENT(VehiclePart)

public:
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Inspect(engine::FieldVisitor& v) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnBecameInvisible() override;

    void Setup(bool is_home_intro, const engine::AssetRef<engine::Prefab>& par);

    std::size_t spark_count() const { return queue_.size(); }

private:
    engine::AssetRef<engine::Prefab> par_;
    std::deque<engine::Ref<engine::GameObject>> queue_;
    engine::Ref<engine::Rigidbody2D> rig_;
    bool is_home_intro_ = false;
    float par_at_ = 0;
};

}  // namespace game
