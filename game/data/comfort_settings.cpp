/*
 * Reads and writes two on/off switches straight through the current engine's key-value store.
 * Nothing is kept in memory, so a change is seen by the next read.
 */
#include "game/data/comfort_settings.h"

#include "engine/core/engine.h"

namespace game {

namespace {
constexpr const char* kBoneFlash = "comfort_bone_flash";
constexpr const char* kCameraMotion = "comfort_camera_motion";

bool Get(const char* key) {
    engine::Engine* engine = engine::Engine::current();
    // With no engine the switch reads as on, the same answer as for a key that was never stored.
    return !engine || engine->store().GetInt(key, 1) != 0;
}
void Set(const char* key, bool on) {
    if (engine::Engine* engine = engine::Engine::current()) engine->store().SetInt(key, on ? 1 : 0);
}
}  // namespace

bool ComfortSettings::bone_flash() { return Get(kBoneFlash); }
void ComfortSettings::set_bone_flash(bool on) { Set(kBoneFlash, on); }
bool ComfortSettings::camera_motion() { return Get(kCameraMotion); }
void ComfortSettings::set_camera_motion(bool on) { Set(kCameraMotion, on); }

}  // namespace game
