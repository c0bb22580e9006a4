#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/core/prefab.h"

namespace game {

/// The one persistent ad facade the screens talk to. It gates interstitials (none before the
/// fourth run was set up), counts requests in the saved `ads_count`, tells the game's analytics
/// hook (UIController::LogAFAndFB) about them and hands them to the mediation switch.
/// Created with the first scene that carries it; a second one destroys itself. The requests
/// are virtual so tests can answer them directly.
class AdsAdapter : public engine::Component {
    ENGINE_COMPONENT(AdsAdapter)

public:
    /// The live facade.
    static inline engine::Ref<AdsAdapter> instance;
    /// Saved key of the request counter.
    static constexpr const char* kAdsCountKey = "ads_count";

    /// The full-screen house-ad overlay the local ad service draws with; created under the
    /// facade at start-up.
    engine::AssetRef<engine::Prefab> house_ad;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    /// Start-up: the single-instance check, survival across scene loads, the release-build log
    /// switch, the banner colour and the mediation switch with the interstitial stand-in on.
    void Awake() override;

    /// Interstitial between runs ("Home"); nothing while fewer than four runs were set up.
    virtual void ShowInterstitial();
    /// Rewarded video for placement `where` ("video_home", "video_spin", ...): `on_complete`
    /// when the reward is earned, else `on_fail` (at once when no ad is ready).
    virtual void ShowRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                                   const std::string& where);
    virtual void ShowBanner();
    virtual void HideBanner();
    virtual void LoadRewardedVideo();

    /// Requests counted so far (saved "ads_count", default 0).
    static int ads_count();
    static void set_ads_count(int value);
};

/// Asks the facade for an interstitial; nothing when there is none.
void RequestInterstitial();
/// Asks the facade for a rewarded video; `on_fail` at once when there is no facade.
void RequestRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                          const std::string& where);
/// Asks the mediation switch to show the banner (screens call it each time they open).
void RequestBanner();

}  // namespace game
