#pragma once

#include "game/screens/popup.h"

namespace game {

/// The settings screen: sound and music switches that persist (1 on, 0 off) and apply to the
/// audio sources at once.
class SettingPopup : public Popup {
    ENGINE_COMPONENT(SettingPopup)

public:
    /// Child 0 is the picture for on, child 1 for off.
    engine::Ref<engine::Transform> sound;
    engine::Ref<engine::Transform> background_music;

    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void OnEnable() override;

    void Sound();
    void Music();
    void Vibrate();
};

}  // namespace game
