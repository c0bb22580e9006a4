#pragma once

#include <string>

#include "engine/tween/tween.h"
#include "game/screens/popup.h"

namespace engine {
class Text;
}

namespace game {

/// The one shared toast: a short message that drifts up and hides after 1.5 s of real time.
/// A new toast replaces the one on screen and restarts the 1.5 s.
class NotiPopup : public Popup {
    ENGINE_COMPONENT(NotiPopup)

public:
    engine::Ref<engine::Text> txtNoti;
    engine::Color successColor = engine::Color::FromBytes(80, 220, 100);
    engine::Color failColor = engine::Color::FromBytes(240, 80, 70);
    /// The pending automatic hide.
    engine::TweenHandle tweenDelay;

    void Fields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    /// Shows `noti` in the success colour when `success`, else in the failure colour.
    void ShowNoti(const std::string& noti, bool success);
    /// "Load failed! Please try again" in the failure colour.
    void ShowAdsNotAvailable();
};

}  // namespace game
