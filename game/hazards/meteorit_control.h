#pragma once

#include "engine/core/core.h"
#include "game/framework/pool_object.h"

namespace game {

/// A meteor shower: `delay` real seconds after it starts it drops meteors (its spawn_template)
/// `rate` real seconds apart, in an even row across `range` or, `is_random`, scattered over it.
/// The meteors wait for the launch, then fall. It builds every meteor it will drop when it wakes.
class MeteoritControl : public PoolObject {
    ENGINE_COMPONENT(MeteoritControl)

public:
    /// Meteors to drop (compared as a float: 2.5 drops three).
    float count = 5;
    /// Real seconds between meteors.
    float rate = 0.3f;
    /// Width of the drop zone, centred on the spawner.
    float range = 20;
    bool is_random = false;
    /// Real seconds before the first meteor.
    float delay = 0;
    /// Uniform scale given to every meteor.
    float scale = 1;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Awake() override;
    void Start() override;

    /// The x offset of meteor `i` in an even row (`range` / `count` × (i − `count` / 2)).
    float RowOffset(int i) const;

private:
    engine::Sequence IEStart();
};

}  // namespace game
