#pragma once

#include "game/screens/popup.h"

namespace engine {
class Text;
}

namespace game {

/// The home screen: play (through the level list), settings, free coins on a growing timer and
/// coins for a rewarded video.
class HomePopup : public Popup {
    ENGINE_COMPONENT(HomePopup)

public:
    /// Process-wide: real seconds since start (whole) at which the free coins were last taken.
    static inline int last_free_coin_time = 0;

    engine::Ref<engine::Text> txt_free_coin;
    engine::Ref<engine::Transform> btn_video_coin;
    engine::Ref<engine::Transform> btn_countdown_coin;
    /// Seconds between free-coin grants: 300 when the screen is created, +60 per grant.
    int free_coin_duration = 300;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void OnEnable() override;

    void Play();
    void Setting();
    void VideoCoin();
    void CoundownCoin();

    /// Whole seconds until the next free coins (0 or less: available).
    int RemainingFreeCoinSeconds() const;

private:
    /// "GET NOW" when the free coins are available, else "FREE COIN mm:ss".
    void RefreshFreeCoinLabel();
    engine::Sequence IEFreeCoinLabel();
};

}  // namespace game
