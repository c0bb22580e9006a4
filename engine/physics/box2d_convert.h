#pragma once

#include <cmath>

#include <box2d/b2_math.h>

#include "engine/core/math.h"

// Conversions between the game's vectors and Box2D's. One world unit is one Box2D metre, so
// these only change the type; angles stay in radians inside engine/physics.
namespace engine {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

/// The 2D angle (radians) of a world rotation: the direction of its local x axis in the x-y plane.
inline float PlanarAngle(const Quat& rotation) {
    const Vec3 right = rotation * Vec3(1, 0, 0);
    return std::atan2(right.y, right.x);
}

}  // namespace engine
