#pragma once

#include "engine/core/core.h"

namespace engine {
class LineRenderer;
}

namespace game {

/// A flying saucer with one beam along its own down axis. Triggered by a body segment, it flies
/// `fire_count` bursts of 5 s (game time) 15 units above the camera, keeping pace with it, and
/// hits and pulls every segment its beam newly reaches; between bursts it rests 2 to 3 s under
/// the run container, beam off. The level spawner destroys live ones itself, since it leaves
/// the level's hierarchy.
class VenomSpaceship : public engine::Component {
    ENGINE_COMPONENT(VenomSpaceship)

public:
    static constexpr float kBurstSeconds = 5;
    static constexpr float kHeightAboveCamera = 15;
    static constexpr float kPullSpeed = 300;

    /// The beam, drawn from its own object's position.
    engine::Ref<engine::LineRenderer> line;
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
    engine::Transform* last_bone() const { return last_bone_.get(); }
    int hits() const { return hits_; }

private:
    engine::Sequence IEActive();

    float follow_cam_duration_ = 0;
    bool active_ = false;
    engine::Ref<engine::Transform> last_bone_;
    int hits_ = 0;
};

}  // namespace game
