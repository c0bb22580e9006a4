#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/services/kmediation_adapter.h"

namespace game {

/// The static switch that holds the one active ad adapter; every call is forwarded to it.
/// Without an adapter, requests do nothing and a rewarded request fails at once.
class KMediation_AdaptSwitcher {
public:
    static inline engine::Ref<KMediation_Adapter> adapter;

    /// The same as SetupMAX.
    static void Setup(bool isShowInterBackupForVideoNotAvailable);
    /// Creates the persistent "[KMediation] MAX" object with its adapter, gives it the SDK key
    /// and ad-unit ids of the settings file (a field of the wrong form keeps its placeholder,
    /// reported in one line naming the field), stores it in `adapter` and starts it.
    static void SetupMAX(bool isShowInterBackupForVideoNotAvailable);

    static bool IsBannerReady();
    static void LoadBanner();
    static void ShowBanner();
    static void HideBanner();
    static bool IsInterstitialReady();
    static void ShowInterstitial(const std::string& where, int maxLevel);
    static void LoadInterstitial();
    static bool IsRewardedVideoReady();
    /// Shows a rewarded video, or an interstitial standing in for it (its close grants the
    /// reward); `onFail` before returning when neither is ready.
    static void ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail,
                                  const std::string& where, int maxLevel);
    static void LoadRewardedVideo();
};

}  // namespace game
