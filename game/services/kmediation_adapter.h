#pragma once

#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/core.h"

namespace game {

/// What any ad network behind the mediation switch must offer: banners, interstitials and
/// rewarded videos, with the callbacks of the one rewarded request tracked at a time.
class KMediation_Adapter : public engine::Component {
public:
    /// The interstitial now on screen stands in for a rewarded video: its close grants the
    /// video's reward.
    bool isApplyInterBackupForVideo = false;
    /// The callbacks of the current rewarded request; a new request replaces both.
    std::function<void()> onRewardedVideoSuccess;
    std::function<void()> onRewardedVideoFail;
    /// Background of the banner strip.
    static inline engine::Color bannerBackgroundColor = engine::Color::Clear();

    /// Starts the network; `isShowInterBackupForVideoNotAvailable` lets an interstitial stand
    /// in for a rewarded video that is not ready.
    virtual void Init(bool isShowInterBackupForVideoNotAvailable) = 0;
    virtual bool isShowInterBackupForVideoNotAvailable() const = 0;
    virtual void set_isShowInterBackupForVideoNotAvailable(bool value) = 0;
    virtual bool bannerReady() const = 0;
    virtual void set_bannerReady(bool value) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool interstitialReady() const = 0;
    virtual void set_interstitialReady(bool value) = 0;
    virtual void LoadInterstitial() = 0;
    /// Shows an interstitial if one is ready; nothing otherwise.
    virtual void ShowInterstitial(const std::string& where, int maxLevel) = 0;
    virtual void onInterstitialReady() = 0;
    virtual void onInterstitialClose() = 0;
    virtual bool rewardedVideoReady() const = 0;
    virtual void set_rewardedVideoReady(bool value) = 0;
    virtual void LoadRewardedVideo() = 0;
    /// Shows the rewarded video if one is ready; calls `onRewardedVideoFail` otherwise.
    virtual void ShowRewardedVideo(const std::string& where, int maxLevel) = 0;
    virtual void OnRewardedVideoCheck() = 0;
};

}  // namespace game
