#pragma once

#include "engine/core/core.h"

namespace game {

/// A short shake of the main camera each time its object is enabled (on an explosion effect):
/// the camera is jolted by up to `amplitude` units, fading out over `duration` real seconds,
/// and put back where the camera follow wants it. Nothing when the player has switched camera
/// motion off in the comfort settings.
class CameraShake : public engine::Component {
    ENGINE_COMPONENT(CameraShake)

public:
    float amplitude = 0.6f;
    float duration = 0.35f;
    /// Jolts per second.
    float frequency = 30;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kLateUpdateCall; }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// The offset the shake has added to the camera now.
    engine::Vec3 applied() const { return applied_; }

private:
    void Apply(engine::Vec3 offset);

    engine::Ref<engine::Transform> camera_;
    engine::Vec3 applied_{0};
    float started_ = 0;
    bool shaking_ = false;
};

}  // namespace game
