#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"
#include "engine/platform/ad_presenter.h"
#include "engine/platform/ad_sdk.h"

namespace engine {

/// How the local ad service behaves: every figure is a designer setting
/// (assets/data/local_ads.json), so that no-fill, retries and the stand-in interstitial happen
/// in real play too.
struct LocalAdSettings {
    static constexpr const char* kPath = "data/local_ads.json";

    /// Real seconds from Initialize to the initialised event.
    float init_delay = 0.5f;
    /// Real seconds a load takes before it fills or fails.
    float load_delay = 1.5f;
    /// Chance that a load of each kind fills (0..1); the rest fail with "no fill".
    float interstitial_fill_rate = 0.9f;
    float rewarded_fill_rate = 0.8f;
    float banner_fill_rate = 1.0f;
    /// Chance that a ready full-screen ad fails to display (0..1).
    float display_failure_rate = 0.0f;
    /// Real seconds before a banner that failed to load tries again.
    float banner_retry_delay = 10.0f;
    /// Revenue in US dollars reported for one impression of each kind.
    float interstitial_revenue = 0.004f;
    float rewarded_revenue = 0.012f;
    float banner_revenue = 0.0004f;
    /// Seed of the service's own random numbers (its rolls never disturb the game's).
    int seed = 7;

    void Fields(FieldVisitor& v);
    /// Reads kPath; errors (unknown fields, rates outside 0..1, negative delays) are added to
    /// `errors` with the file and field, and the offending value keeps its default.
    static LocalAdSettings Load(AssetErrors& errors);
};

/// The embedded ad service: serves the game's own house ads. Loads take `load_delay` real
/// seconds and fill at the configured rates; a shown ad is drawn by the game's AdPresenter and
/// reports reward, revenue and hidden events when the player closes it. Every event arrives on
/// the main thread, at the end of a frame (AfterLateUpdate), never inside the call that caused
/// it. Without a well-formed SDK key (86 URL-safe characters) it never initialises, and ad-unit
/// ids that are not 16 hexadecimal digits never load.
class LocalAdSdk final : public AdSdk {
public:
    explicit LocalAdSdk(LocalAdSettings settings = {});

    /// The presenter that draws ads; null removes it (the presenter's owner calls this when it
    /// goes away). Full-screen shows without one fail to display.
    void SetPresenter(AdPresenter* presenter);
    AdPresenter* presenter() const { return presenter_; }
    const LocalAdSettings& settings() const { return settings_; }

    void SetSdkKey(const std::string& key) override;
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& ad_unit_id) override;
    bool IsInterstitialReady(const std::string& ad_unit_id) const override;
    void ShowInterstitial(const std::string& ad_unit_id, const std::string& placement) override;
    void LoadRewardedAd(const std::string& ad_unit_id) override;
    bool IsRewardedAdReady(const std::string& ad_unit_id) const override;
    void ShowRewardedAd(const std::string& ad_unit_id, const std::string& placement) override;
    void CreateBanner(const std::string& ad_unit_id, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& ad_unit_id, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& ad_unit_id, const Color& color) override;
    void ShowBanner(const std::string& ad_unit_id) override;
    void HideBanner(const std::string& ad_unit_id) override;

    /// Counts real time and delivers the events that are due.
    void AfterLateUpdate() override;

    /// 86 characters of A-Z, a-z, 0-9, '-' and '_'.
    static bool IsWellFormedSdkKey(const std::string& key);
    /// 16 hexadecimal digits.
    static bool IsWellFormedAdUnitId(const std::string& id);

    /// The network name the service reports for its ads.
    static constexpr const char* kNetworkName = "Rideduzu House Ads";

private:
    struct Unit {
        bool loading = false;
        bool ready = false;
        bool showing = false;
        bool banner_created = false;
        bool banner_requested = false;
        bool banner_shown = false;
    };
    struct Pending {
        double due;
        std::function<void()> run;
    };
    void After(double seconds, std::function<void()> run);
    void Load(AdFormat format, const std::string& ad_unit_id);
    void Show(AdFormat format, const std::string& ad_unit_id, const std::string& placement);
    void UpdateBanner(const std::string& ad_unit_id);
    AdFormatEvents& EventsOf(AdFormat format);
    float FillRate(AdFormat format) const;
    double Revenue(AdFormat format) const;
    bool Roll(float chance);
    Unit& UnitOf(AdFormat format, const std::string& ad_unit_id);
    const Unit* FindUnit(AdFormat format, const std::string& ad_unit_id) const;

    LocalAdSettings settings_;
    AdPresenter* presenter_ = nullptr;
    bool key_ok_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    double now_ = 0;
    std::mt19937 random_;
    std::map<std::pair<int, std::string>, Unit> units_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
};

}  // namespace engine
