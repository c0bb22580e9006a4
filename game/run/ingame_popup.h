#pragma once

#include <vector>

#include "engine/tween/tween.h"
#include "game/screens/popup.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace game {

/// The in-game screen of a run: before launch the launch button with its force gauge, the
/// pose arrows (on foot) and the shop and mission buttons; after launch the live score, the
/// best score, the reset button and, for a vehicle, the driving controls.
class IngamePopup : public Popup {
    ENGINE_COMPONENT(IngamePopup)

public:
    /// The run has been launched.
    bool started = false;

    engine::Ref<engine::GameObject> btn_eject, btn_break, btn_gas;
    engine::Ref<engine::GameObject> btn_reset;
    std::vector<engine::Ref<engine::GameObject>> btn_shop_mission;
    engine::Ref<engine::GameObject> menu;
    engine::Ref<engine::GameObject> control;
    engine::Ref<engine::Image> img_force;
    engine::Ref<engine::Text> txt_score;
    engine::Ref<engine::Text> txt_best_score;
    engine::Ref<engine::GameObject> btn_pre, btn_next;
    /// The launch and pause buttons, which Space and Esc stand for.
    engine::Ref<engine::GameObject> btn_start, btn_pause;

    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// The button handlers, for wired buttons and scripts.
    void Actions(engine::ActionVisitor& a) override;
    void Awake() override;
    void OnEnable() override;
    /// Desktop keys: Space holds the launch button, Left / Right the pose arrows, R reset,
    /// Esc pause (and resume); Up or W gas, Down or S brake, E eject. A key does what a tap on
    /// its button would do at that moment: nothing while the button is hidden, not
    /// interactable or covered by a screen opened above this one.
    void Update() override;

    /// Whether a tap at the centre of `button` would reach it now: the button is shown,
    /// interactable, and the topmost thing under that point (no screen lies over it).
    static bool TapReaches(const engine::GameObject* button);

    void BtnStartDown();
    void BtnStartUp();
    void BtnPrePose();
    void BtnNextPose();
    void Eject();
    void Break();
    void Gas();
    void BtnReset();
    void BtnPause();
    /// The shop and mission buttons before launch: the controller's hero shop and missions.
    void BtnShop();
    void BtnMission();

    void UpdateScore(int value);
    void StickmanVehicleImpact();
    void Replay();
    void UpdateBtnPose();

    int pose() const { return pose_; }

private:
    void ReleaseLaunch();

    engine::Ref<engine::AudioSource> audio_;
    engine::TweenHandle gauge_tween_;
    int pose_ = 0;
    int max_pos_index_ = 7;
    bool launch_key_held_ = false;
};

}  // namespace game
