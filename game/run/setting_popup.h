#pragma once

#include "game/screens/popup.h"

namespace game {

/// The settings screen: sound and music switches that persist (1 on, 0 off) and apply to the
/// audio sources at once, and the comfort switches (bone flash, camera zoom).
class SettingPopup : public Popup {
    ENGINE_COMPONENT(SettingPopup)

public:
    /// Child 0 is the picture for on, child 1 for off.
    engine::Ref<engine::Transform> sound;
    engine::Ref<engine::Transform> background_music;
    /// The comfort switches, each with its on and off pictures as children 0 and 1.
    engine::Ref<engine::Transform> bone_flash;
    engine::Ref<engine::Transform> camera_motion;

    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void OnEnable() override;

    void Sound();
    void Music();
    void Vibrate();
    void BoneFlash();
    void CameraMotion();
};

}  // namespace game
