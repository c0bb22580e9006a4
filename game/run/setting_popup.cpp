/*
 * Shows on/off switches and flips the stored setting behind a switch when its action fires.
 * Enabling the screen reads the stored values into the pictures; a handler then stores the new
 * value, redraws its switch and clicks. Sound and music also tell the shared sound control, which
 * reads the setting back itself, so the value has to be stored before that call.
 */
#include "game/run/setting_popup.h"

#include "engine/core/event.h"
#include "game/data/comfort_settings.h"
#include "game/data/saved_state.h"
#include "game/run/sound_control.h"

namespace game {

namespace {

/// Child 0 shows "on", child 1 "off".
void ShowSwitch(engine::Transform* toggle, bool on) {
    // A switch that is not assigned, or lacks a picture, is skipped.
    if (!toggle) return;
    if (engine::Transform* on_picture = toggle->GetChild(0))
        on_picture->game_object()->SetActive(on);
    if (engine::Transform* off_picture = toggle->GetChild(1))
        off_picture->game_object()->SetActive(!on);
}

void PlayClick() {
    if (SoundControl* sound = SoundControl::instance.get()) sound->PlayShot(sound->click, 1);
}

}  // namespace

void SettingPopup::Fields(engine::FieldVisitor& v) {
    Popup::Fields(v);
    v("sound", sound);
    v("background_music", background_music);
    v("bone_flash", bone_flash);
    v("camera_motion", camera_motion);
}

void SettingPopup::Actions(engine::ActionVisitor& a) {
    Popup::Actions(a);
    a("Sound", [this] { Sound(); });
    a("Music", [this] { Music(); });
    a("Vibrate", [this] { Vibrate(); });
    a("BoneFlash", [this] { BoneFlash(); });
    a("CameraMotion", [this] { CameraMotion(); });
}

void SettingPopup::OnEnable() {
    // Obeys the stored sound setting, so the screen opens silently with sound off.
    PlayClick();
    const SavedState saved;
    ShowSwitch(sound.get(), saved.sound() == 1);
    ShowSwitch(background_music.get(), saved.music() == 1);
    ShowSwitch(bone_flash.get(), ComfortSettings::bone_flash());
    ShowSwitch(camera_motion.get(), ComfortSettings::camera_motion());
}

void SettingPopup::Sound() {
    SavedState saved;
    // Any value but 1 turns into 1, so a stored 2 becomes a plain 1 on the first press.
    const int value = saved.sound() != 1 ? 1 : 0;
    saved.set_sound(value);
    ShowSwitch(sound.get(), value == 1);
    if (SoundControl* control = SoundControl::instance.get()) control->ChangeSoundVolume();
    // Heard only when sound has just been switched on.
    PlayClick();
}

void SettingPopup::Music() {
    SavedState saved;
    const int value = saved.music() != 1 ? 1 : 0;
    saved.set_music(value);
    ShowSwitch(background_music.get(), value == 1);
    if (SoundControl* control = SoundControl::instance.get()) control->ChangeMusicVolume();
    // Follows the sound switch, not the music switch just changed.
    PlayClick();
}

void SettingPopup::Vibrate() {}

void SettingPopup::BoneFlash() {
    ComfortSettings::set_bone_flash(!ComfortSettings::bone_flash());
    // Read back after the write, so the picture shows what is stored.
    ShowSwitch(bone_flash.get(), ComfortSettings::bone_flash());
    PlayClick();
}

void SettingPopup::CameraMotion() {
    ComfortSettings::set_camera_motion(!ComfortSettings::camera_motion());
    ShowSwitch(camera_motion.get(), ComfortSettings::camera_motion());
    PlayClick();
}

}  // namespace game
