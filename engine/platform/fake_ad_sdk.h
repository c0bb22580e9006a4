#pragma once

#include <string>
#include <vector>

#include "engine/platform/ad_sdk.h"

namespace engine {

/// An ad SDK that does nothing by itself: it records every call in `calls` ("LoadInterstitial
/// unit", "ShowRewardedAd unit placement", ...), answers readiness from the flags tests set,
/// and fires events only when a test asks through the Fire helpers.
class FakeAdSdk final : public AdSdk {
public:
    bool interstitial_ready = false;
    bool rewarded_ready = false;
    /// Every call, in order.
    std::vector<std::string> calls;
    /// The key last set (tests check it reached the SDK; never printed).
    std::string sdk_key;
    bool initialize_called = false;

    void SetSdkKey(const std::string& key) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& ad_unit_id) override;
    bool IsInterstitialReady(const std::string&) const override { return interstitial_ready; }
    void ShowInterstitial(const std::string& ad_unit_id, const std::string& placement) override;
    void LoadRewardedAd(const std::string& ad_unit_id) override;
    bool IsRewardedAdReady(const std::string&) const override { return rewarded_ready; }
    void ShowRewardedAd(const std::string& ad_unit_id, const std::string& placement) override;
    void CreateBanner(const std::string& ad_unit_id, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& ad_unit_id, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& ad_unit_id, const Color& color) override;
    void ShowBanner(const std::string& ad_unit_id) override;
    void HideBanner(const std::string& ad_unit_id) override;

    /// Calls that start with `prefix` ("LoadInterstitial").
    int CountCalls(const std::string& prefix) const;

    /// Reports initialisation done.
    void FireInitialized();
    /// The events of `format`, to fire one directly: `sdk.On(AdFormat::Rewarded).hidden(...)`
    /// after checking it is set; the helpers below do both.
    AdFormatEvents& On(AdFormat format);
    void FireLoaded(AdFormat format, const std::string& ad_unit_id = "unit");
    void FireLoadFailed(AdFormat format, const std::string& ad_unit_id = "unit");
    void FireDisplayFailed(AdFormat format, const std::string& ad_unit_id = "unit");
    void FireHidden(AdFormat format, const std::string& ad_unit_id = "unit");
    void FireRewardReceived(const std::string& ad_unit_id = "unit");
    void FireRevenuePaid(AdFormat format, const std::string& ad_unit_id, const std::string& network,
                         double revenue);

private:
    bool initialized_ = false;
};

}  // namespace engine
