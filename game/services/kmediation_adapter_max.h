#pragma once

#include <string>

#include "engine/platform/ad_sdk.h"
#include "game/services/kmediation_adapter.h"

namespace game {

/// The adapter over the ad-mediation SDK (engine::AdSdk, the one the engine carries). Loads
/// one interstitial and one rewarded video and keeps them loaded: every show, display failure
/// and close reloads at once, and a failed load retries after 2, 4, 8, 16, 32 and then 64 s
/// (real time), the count reset by the next success. Every paid impression of every kind is
/// logged to the analytics service as "ad_impression".
class KMediation_AdapterMAX : public KMediation_Adapter {
    ENGINE_COMPONENT(KMediation_AdapterMAX)

public:
    std::string SdkKey = "ENTER_MAX_SDK_KEY_HERE";
    std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
    std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
    std::string RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
    std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    /// The SDK has reported the reward of the video now showing.
    bool rewarded = false;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Inspect(engine::FieldVisitor& v) override;

    /// Takes the SDK key and the ad-unit ids (before Init).
    void Setup(const std::string& sdk_key, const std::string& interstitial_id, const std::string& rewarded_id,
               const std::string& rewarded_interstitial_id, const std::string& banner_id,
               const std::string& mrec_id);

    void Init(bool isShowInterBackupForVideoNotAvailable) override;
    bool isShowInterBackupForVideoNotAvailable() const override { return show_inter_backup_; }
    void set_isShowInterBackupForVideoNotAvailable(bool value) override { show_inter_backup_ = value; }
    bool bannerReady() const override { return banner_ready_; }
    void set_bannerReady(bool value) override { banner_ready_ = value; }
    void LoadBanner() override {}
    void ShowBanner() override;
    void HideBanner() override;
    bool interstitialReady() const override;
    void set_interstitialReady(bool) override {}
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& where, int maxLevel) override;
    void onInterstitialReady() override {}
    void onInterstitialClose() override;
    bool rewardedVideoReady() const override;
    void set_rewardedVideoReady(bool) override {}
    void LoadRewardedVideo() override;
    void ShowRewardedVideo(const std::string& where, int maxLevel) override;
    void OnRewardedVideoCheck() override;

    /// Logs "ad_impression" for a paid impression.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& impressionData);

    /// Seconds before the `attempt`-th consecutive failed load is tried again: 2^min(6, attempt).
    static float RetryDelay(int attempt);

private:
    engine::AdSdk* sdk() const;
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    bool show_inter_backup_ = false;
    bool banner_ready_ = false;
};

}  // namespace game
