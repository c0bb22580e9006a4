#pragma once

namespace game {

/// Object tags the game logic compares (exact, case-sensitive text).
struct TagDefine {
    /// The object the camera follows: the figure.
    static constexpr const char* Player = "Player";
};

/// Every body segment of the figure; hazards detect the figure by it.
inline constexpr const char* kTagBone = "bone";
/// Terrain: impact dust, and what vehicles may touch without crashing.
inline constexpr const char* kTagGround = "ground";
/// Vehicle bodies.
inline constexpr const char* kTagVehicle = "vehicle";
/// Wind zones; never a crash cause.
inline constexpr const char* kTagWind = "wind";
/// Hazards whose every touch breaks the segment.
inline constexpr const char* kTagDamage = "damage";
/// Camera trigger zones that zoom out.
inline constexpr const char* kTagZoomout = "zoomout";
/// Segments of the lucky-spin wheel.
inline constexpr const char* kTagSpinReward = "spin_reward";

}  // namespace game
