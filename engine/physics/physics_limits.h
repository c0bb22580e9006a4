#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace engine {

/// Bounds on every number that reaches Box2D. Designer data past them is refused when it loads
/// (the field is named); at run time a value past them is refused with one error line, so that
/// Box2D's own checks never abort the game.
struct PhysicsLimits {
    /// Largest coordinate of a body, collider point or anchor, in world units. Box2D's floats
    /// lose a centimetre of precision near 100 000; a level is a few hundred units long.
    static constexpr float kMaxCoordinate = 100000;
    /// Largest collider extent (size, radius), in world units.
    static constexpr float kMaxSize = 10000;
    /// Largest damping (linear or angular drag), per second.
    static constexpr float kMaxDrag = 10000;
    /// Largest gravity scale, mass, density and gravity component.
    static constexpr float kMaxScale = 1e6f;
    static constexpr float kMaxMass = 1e9f;
    /// Caps of the physics settings' counts: each costs the whole world's solve per step.
    static constexpr int kMaxVelocityIterations = 100;
    static constexpr int kMaxPositionIterations = 100;
    static constexpr int kMaxSubSteps = 64;

    static bool Finite(float v) { return std::isfinite(v); }
    static bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    static bool InWorld(Vec2 v) {
        return Finite(v) && std::abs(v.x) <= kMaxCoordinate && std::abs(v.y) <= kMaxCoordinate;
    }
    static bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
};

}  // namespace engine
