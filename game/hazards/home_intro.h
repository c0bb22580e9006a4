#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/core/prefab.h"

namespace game {

/// The demo behind the home screen: a random vehicle with its rider drives off and crashes into
/// a scatter of tumbling bombs, in slow motion. It runs the ordinary vehicle, rider and bomb
/// code in their demo modes. It plays when the scene starts, when the level list closes back to
/// the home screen and on every wired `Replay`; the level spawner calls `Stop` before a level.
class HomeIntro : public engine::Component {
    ENGINE_COMPONENT(HomeIntro)

public:
    /// Container of the demo's vehicle; emptied on every replay.
    engine::Ref<engine::Transform> candestroy;
    /// Where the demo vehicle is placed.
    engine::Ref<engine::Transform> spawn_pos;
    /// The vehicles (with their riders) the demo picks from.
    std::vector<engine::AssetRef<engine::Prefab>> stick_vehicles;
    /// The demo bomb (a reactive bomb).
    engine::AssetRef<engine::Prefab> bomb_template;
    /// One bomb is thrown in near each of these points.
    std::vector<engine::Ref<engine::Transform>> bomb_pos;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Start() override;

    /// Plays the demo again from the start.
    void Replay();
    /// Ends the demo: time scale 1, the demo's vehicle and rider destroyed, the demo hidden.
    void Stop();
    /// Empties the containers one child per frame, then builds a new demo.
    engine::Sequence IEReplay();

private:
    engine::SequenceHandle replay_;
};

}  // namespace game
