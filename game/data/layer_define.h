#pragma once

#include "engine/core/enum_names.h"

namespace game {

/// Physics layer numbers the game logic uses directly. They agree with the names in
/// assets/data/layers.json (loaded by LoadLayerNames).
enum class LayerDefine {
    MapObject = 8,
    Ground = 10,
    Triggers = 11,
    Enemy = 15,
};

/// Layer names as written in assets/data/layers.json. Ray casts pick "stickman" and "ground"
/// by name (engine::Layers::NameToLayer).
inline constexpr const char* kLayerDefault = "Default";
inline constexpr const char* kLayerUI = "UI";
inline constexpr const char* kLayerMapObject = "MapObject";
inline constexpr const char* kLayerStickman = "stickman";
inline constexpr const char* kLayerGround = "ground";
inline constexpr const char* kLayerTriggers = "Triggers";
inline constexpr const char* kLayerVehicle = "vehicle";
inline constexpr const char* kLayerDebris = "debris";
/// Camera zones ("zoomout"): only the figure's segments meet them.
inline constexpr const char* kLayerCameraZone = "camera_zone";
inline constexpr const char* kLayerEnemy = "Enemy";

}  // namespace game

ENGINE_ENUM_NAMES(game::LayerDefine, {"MapObject", 8}, {"Ground", 10}, {"Triggers", 11},
                  {"Enemy", 15})
