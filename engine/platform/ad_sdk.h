#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/engine_system.h"

namespace engine {

/// The four kinds of ad an ad SDK serves.
enum class AdFormat { Interstitial, Rewarded, Banner, MRec };

/// The format's name as the SDK reports it in its ad information ("INTER", "REWARDED",
/// "BANNER", "MREC").
const char* AdFormatLabel(AdFormat format);

/// What the SDK tells about one ad it loaded or showed.
struct AdInfo {
    std::string ad_unit_id;
    AdFormat format = AdFormat::Interstitial;
    /// The network that served the ad.
    std::string network_name;
    /// The placement passed to the show call; empty for loads.
    std::string placement;
    /// Revenue of the impression in US dollars (paid-revenue events only).
    double revenue = 0;
};

/// An AdInfo from its parts.
inline AdInfo MakeAdInfo(std::string ad_unit_id, AdFormat format, std::string network_name,
                         std::string placement = {}, double revenue = 0) {
    AdInfo info;
    info.ad_unit_id = std::move(ad_unit_id);
    info.format = format;
    info.network_name = std::move(network_name);
    info.placement = std::move(placement);
    info.revenue = revenue;
    return info;
}

/// Why a load or a display failed.
struct AdError {
    int code = 0;
    std::string message;
};

/// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

/// The events of one ad format. Each may be empty; the SDK calls them on the main thread, in a
/// frame after the call that caused them.
struct AdFormatEvents {
    std::function<void(const std::string& ad_unit_id, const AdInfo&)> loaded;
    std::function<void(const std::string& ad_unit_id, const AdError&)> load_failed;
    std::function<void(const std::string& ad_unit_id, const AdError&, const AdInfo&)> display_failed;
    /// The ad was closed (full-screen formats).
    std::function<void(const std::string& ad_unit_id, const AdInfo&)> hidden;
    /// The player earned the reward (rewarded ads; comes before `hidden`).
    std::function<void(const std::string& ad_unit_id, const AdInfo&)> reward_received;
    /// An impression was paid for.
    std::function<void(const std::string& ad_unit_id, const AdInfo&)> revenue_paid;
};

/// Every event of the SDK, by format.
struct AdSdkEvents {
    /// The SDK finished its initialisation.
    std::function<void()> initialized;
    AdFormatEvents interstitial;
    AdFormatEvents rewarded;
    AdFormatEvents banner;
    AdFormatEvents mrec;
};

/// An ad-mediation SDK: initialisation with an SDK key, interstitial, rewarded and banner ads
/// by ad-unit id with load / show / ready calls, and events (`events`) for loads, displays,
/// rewards and paid revenue. It is an engine system so an implementation can count time in
/// the frame loop; `Engine::GetSystem<AdSdk>()` reaches the one in use.
///
/// Implementations: LocalAdSdk (the game's own house ads, shown in-game) and FakeAdSdk (tests).
class AdSdk : public EngineSystem {
public:
    /// Subscriptions; set before Initialize. The SDK never calls an empty one.
    AdSdkEvents events;

    /// The key the SDK authenticates with. Never logged or shown.
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts initialisation; `events.initialized` follows when it succeeded.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& ad_unit_id) = 0;
    virtual bool IsInterstitialReady(const std::string& ad_unit_id) const = 0;
    virtual void ShowInterstitial(const std::string& ad_unit_id, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& ad_unit_id) = 0;
    virtual bool IsRewardedAdReady(const std::string& ad_unit_id) const = 0;
    virtual void ShowRewardedAd(const std::string& ad_unit_id, const std::string& placement) = 0;

    /// Creates the banner of `ad_unit_id` (hidden) and starts loading it.
    virtual void CreateBanner(const std::string& ad_unit_id, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& ad_unit_id, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& ad_unit_id, const Color& color) = 0;
    virtual void ShowBanner(const std::string& ad_unit_id) = 0;
    virtual void HideBanner(const std::string& ad_unit_id) = 0;
};

}  // namespace engine
