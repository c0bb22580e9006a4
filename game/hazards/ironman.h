#pragma once

#include "engine/core/core.h"

namespace engine {
class LineRenderer;
}

namespace game {

/// A flying attacker with two beam emitters. When a body segment enters its trigger zone it
/// flies `fire_count` bursts of 5 s (game time): it hangs 15 units above the camera with a
/// small wander, keeps pace with it, turns toward the figure and beams it, hitting and pulling
/// every segment the beams newly reach. Between bursts it rests 2 to 3 s under the run
/// container with its beams off. It leaves the level's hierarchy while attacking, so the level
/// spawner destroys live ones itself.
class Ironman : public engine::Component {
    ENGINE_COMPONENT(Ironman)

public:
    static constexpr float kBurstSeconds = 5;
    static constexpr float kHeightAboveCamera = 15;
    static constexpr float kPullSpeed = 30;

    /// The two beams, each drawn from its own object's position.
    engine::Ref<engine::LineRenderer> line1, line2;
    /// Impact effect shown at the beam's end.
    engine::Ref<engine::GameObject> hit_par;
    /// Bursts left.
    int fire_count = 3;

    void Fields(engine::FieldVisitor& v) override;
    /// Fields plus the attack state and `hits`, the segments struck so far.
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    bool active() const { return active_; }
    float follow_cam_duration() const { return follow_cam_duration_; }
    engine::Vec2 offset() const { return offset_; }
    engine::Transform* last_bone() const { return last_bone_.get(); }
    int hits() const { return hits_; }

private:
    engine::Sequence IEActive();

    float follow_cam_duration_ = 0;
    engine::Vec2 offset_{0};
    bool active_ = false;
    engine::Ref<engine::Transform> last_bone_;
    float change_offet_duration_ = 3;
    int hits_ = 0;
};

}  // namespace game
