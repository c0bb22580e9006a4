#pragma once

#include <initializer_list>

#include "engine/core/core.h"

namespace engine {
class LineRenderer;
}

namespace game {

/// One frame of a flying attacker's beam: a ray of 200 units against the figure and the ground.
/// A hit draws every beam from its own position to the hit point and shows the impact effect
/// there; a body segment the beam did not reach in the previous hit (`last_bone`) takes a damage
/// hit and a pull toward the shooter of (shooter − segment) × `pull_speed`. A ray that hits
/// nothing leaves the beams and the effect as they were.
class BeamStrike {
public:
    static constexpr float kRange = 200;

    /// Casts from `shooter` along `direction`; true when a new segment was struck.
    static bool Fire(engine::Transform* shooter, engine::Vec2 direction, float pull_speed,
                     std::initializer_list<engine::LineRenderer*> beams,
                     engine::GameObject* hit_par, engine::Ref<engine::Transform>& last_bone);

    /// Takes the beams down to no points.
    static void Hide(std::initializer_list<engine::LineRenderer*> beams);

    /// Where an attacker rests between bursts: the run container, else the scene root.
    static engine::Transform* RunContainer();
    /// The camera rig the attackers fly with: the following camera, else the main camera.
    static engine::Transform* CameraRig();
};

}  // namespace game
