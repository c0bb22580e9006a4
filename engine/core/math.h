#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

/// Rotation from Euler angles in degrees, applied z first, then x, then y (the engine's order).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, in the same order.
Vec3 EulerFromQuat(const Quat& q);

/// Interpolates angles in degrees along the shorter way; t is clamped to 0..1.
float LerpAngle(float from, float to, float t);
/// Shortest signed difference `to - from` in degrees, in (-180, 180].
float DeltaAngle(float from, float to);
float Clamp01(float t);
float Lerp(float a, float b, float t);

/// Critically damped smoothing toward `target` (the usual closed-form spring approximation).
/// `velocity` is carried between calls; `smooth_time` is roughly the time to close the gap.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smooth_time,
                float max_speed, float delta_time);

}  // namespace engine
