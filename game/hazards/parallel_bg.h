#pragma once

#include "engine/core/core.h"

namespace game {

/// A decor layer that drifts against the figure's motion: every frame it moves by
/// (the figure's previous position − its position now) × `speed` × frame time. The first frame
/// only records the position. The level backdrops (sky, hills, city) follow the camera through
/// ParallaxLayer instead; a layer takes one of the two, never both.
class ParallelBG : public engine::Component {
    ENGINE_COMPONENT(ParallelBG)

public:
    /// Drift factor.
    float speed = 0;

    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// Rejects a layer that a ParallaxLayer moves too (on it, above it or below it).
    void Validate(engine::AssetErrors& errors) const override;
    void Update() override;

    engine::Vec3 last_pos() const { return last_pos_; }

private:
    engine::Vec3 last_pos_{0};
};

}  // namespace game
