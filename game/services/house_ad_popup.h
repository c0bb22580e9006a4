#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/prefab.h"
#include "engine/platform/ad_presenter.h"
#include "engine/render/mesh_builder.h"

namespace engine {
class AudioSource;
class RectTransform;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

/// The local ad service's screen: full-screen house ads for a vehicle or hero the player does not
/// own, drawn live from its own template (a vehicle rolls in and crashes into a block, a hero
/// tumbles into it, again and again) with its name and "Get it in the shop", a countdown and a close button; and the
/// banner strip at the top centre. While a full-screen ad shows, the game's time scale is 0 and
/// the music is muted; both come back on close.
///
/// A rewarded ad offers "Skip" during its countdown (closing early earns nothing) and "Close"
/// once the countdown has ended (the reward is earned). An interstitial can be closed at once;
/// its shorter countdown only tells how long the ad runs.
class HouseAdPopup : public engine::Component, public engine::AdPresenter {
    ENGINE_COMPONENT(HouseAdPopup)

public:
    engine::Ref<engine::GameObject> fullscreen;
    /// The area the vehicle is drawn in.
    engine::Ref<engine::GameObject> stage;
    engine::Ref<engine::GameObject> btn_close_ad;
    engine::Ref<engine::GameObject> btn_skip_ad;
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> txt_ad_title;
    engine::Ref<engine::Text> txt_ad_countdown;
    engine::Ref<engine::Text> txt_ad_kind;
    /// Real seconds of the countdown of each kind.
    float rewarded_seconds = 5;
    float interstitial_seconds = 3;
    /// The vehicle templates by vehicle value (entry 0, on foot, is empty) and their titles.
    std::vector<engine::AssetRef<engine::Prefab>> vehicles;
    std::vector<std::string> vehicle_titles;
    /// The stick-figure template heroes are shown on (its skin table names and colours them).
    engine::AssetRef<engine::Prefab> hero_template;
    /// World units of height the stage shows.
    float stage_height = 16;
    /// Real seconds of one run of the crash clip.
    float clip_seconds = 3.2f;
    /// While the banner shows, the coin panel (which shares the top centre) moves down by this
    /// much (canvas units), so the strip hides neither it nor any button.
    float banner_room = 64;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool PresentFullScreen(const engine::AdInfo& info, std::function<void(bool watched)> closed) override;
    void SetBannerVisible(bool visible, const engine::AdInfo& info) override;

    /// Close after the countdown (a rewarded ad pays) or at any time (an interstitial).
    void BtnCloseAd();
    /// Leaves a rewarded ad before its countdown ended: no reward.
    void BtnSkipAd();

    bool showing() const { return static_cast<bool>(closed_); }
    /// The vehicle value the ad on screen shows (0 when none).
    int shown_vehicle() const { return shown_vehicle_; }
    /// The hero value the ad on screen shows (-1 when none).
    int shown_hero() const { return shown_hero_; }

private:
    void Close(bool watched);
    /// The next item the player lacks: 1..16 vehicles, 17.. heroes 1..8 (0: none).
    int PickItem();
    void BuildExhibit(int item);
    std::string TitleOf(int item) const;
    void DropExhibit();
    float ExhibitScale() const;
    void PoseExhibit(float t);
    void DrawExhibit(engine::RenderDevice& device);
    void RefreshTexts();
    void MakeRoomForBanner();

    std::function<void(bool)> closed_;
    bool banner_shown_ = false;
    engine::Ref<engine::RectTransform> moved_panel_;
    float moved_panel_y_ = 0;
    bool rewarded_kind_ = false;
    float remaining_ = 0;
    float clip_time_ = 0;
    float saved_time_scale_ = 1;
    std::vector<engine::Ref<engine::AudioSource>> muted_;
    engine::GameObject* exhibit_ = nullptr;
    std::vector<engine::SpriteRenderer*> exhibit_renderers_;
    engine::MeshBuilder mesh_;
    std::vector<engine::Vec2> scratch_;
    float ground_offset_ = 0;
    engine::Vec2 exhibit_size_{6};
    int overlay_id_ = -1;
    int shown_vehicle_ = 0;
    int shown_hero_ = -1;
    int next_pick_ = 0;
    int last_countdown_shown_ = -1;
};

}  // namespace game
