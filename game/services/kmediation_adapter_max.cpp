/*
 * Drives the engine's ad SDK by event handlers. Init hands over the key and starts the SDK; its
 * initialized event then installs the handlers of each format, requests the first interstitial and
 * rewarded video, and creates the banner. From there the handlers keep the cycle going, asking for
 * the next ad when one closes or fails. The rewarded flag and isApplyInterBackupForVideo carry the
 * state of the current reward between a show call and the events that follow it. Setup must come
 * before Init, since the ids are read from the members at each SDK call.
 */
#include "game/services/kmediation_adapter_max.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/field_visitor.h"
#include "engine/platform/analytics.h"
#include "engine/tween/tween.h"

namespace game {

void KMediation_AdapterMAX::Inspect(engine::FieldVisitor& v) {
    // The key and the ad-unit ids are settings that are never shown.
    v("interstitialRetryAttempt", interstitialRetryAttempt);
    v("rewardedRetryAttempt", rewardedRetryAttempt);
    v("rewarded", rewarded);
    v("isApplyInterBackupForVideo", isApplyInterBackupForVideo);
    // Banner readiness is the only one kept in a field; the other two are asked from the SDK when
    // needed, so there is no stored value to list.
    v("bannerReady", banner_ready_);
}

// Looked up anew on each call and never kept, so callers must expect null, when there is no engine
// or it has no ad system.
engine::AdSdk* KMediation_AdapterMAX::sdk() const {
    engine::Engine* engine = engine::Engine::current();
    return engine ? engine->GetSystem<engine::AdSdk>() : nullptr;
}

// The callers raise the count before asking, so the first failure passes 1 and waits 2 s, the
// third waits 8 s, and the sixth and later ones stay at 64 s. The cap applies to the exponent,
// which keeps the power small however long the failures go on.
float KMediation_AdapterMAX::RetryDelay(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

// Only stores the values; their form is checked by the caller. Changing them after Init would not
// reach an SDK that already has its key, or a banner created under the old id.
void KMediation_AdapterMAX::Setup(const std::string& sdk_key, const std::string& interstitial_id,
                                  const std::string& rewarded_id, const std::string& rewarded_interstitial_id,
                                  const std::string& banner_id, const std::string& mrec_id) {
    SdkKey = sdk_key;
    InterstitialAdUnitId = interstitial_id;
    RewardedAdUnitId = rewarded_id;
    RewardedInterstitialAdUnitId = rewarded_interstitial_id;
    BannerAdUnitId = banner_id;
    MRecAdUnitId = mrec_id;
}

void KMediation_AdapterMAX::Init(bool isShowInterBackupForVideoNotAvailable) {
    engine::AdSdk* ads = sdk();
    if (!ads) return;
    // The handlers outlive this call inside the SDK's event table, so they hold a Ref and test it
    // before use instead of capturing a bare this.
    engine::Ref<KMediation_AdapterMAX> self(this);
    // Installed before Initialize, so the report is not missed however soon it comes.
    ads->events.initialized = [self] {
        if (self) self->OnSdkInitialized();
    };
    ads->SetSdkKey(SdkKey);
    ads->Initialize();
    show_inter_backup_ = isShowInterBackupForVideoNotAvailable;
    // One handler serves all four formats, because the impression info carries its own format and
    // OnAdRevenuePaidEvent reads it from there.
    auto revenue = [self](const std::string& unit, const engine::AdInfo& info) {
        if (self) self->OnAdRevenuePaidEvent(unit, info);
    };
    ads->events.interstitial.revenue_paid = revenue;
    ads->events.rewarded.revenue_paid = revenue;
    ads->events.banner.revenue_paid = revenue;
    ads->events.mrec.revenue_paid = revenue;
}

void KMediation_AdapterMAX::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

void KMediation_AdapterMAX::InitializeInterstitialAds() {
    engine::AdSdk* ads = sdk();
    if (!ads) return;
    engine::Ref<KMediation_AdapterMAX> self(this);
    engine::AdFormatEvents& e = ads->events.interstitial;
    e.loaded = [self](const std::string&, const engine::AdInfo&) {
        if (self) self->interstitialRetryAttempt = 0;
    };
    e.load_failed = [self](const std::string&, const engine::AdError&) {
        if (!self) return;
        // Counted before the delay is worked out, so attempt 1 gives 2 s rather than 1 s. The
        // count goes back to 0 only in the loaded handler.
        ++self->interstitialRetryAttempt;
        engine::DelayedCall(RetryDelay(self->interstitialRetryAttempt), [self] {
            if (self) self->LoadInterstitial();
        }, engine::TimeKind::Real, self.get());
    };
    e.display_failed = [self](const std::string&, const engine::AdError&, const engine::AdInfo&) {
        if (self) self->LoadInterstitial();
    };
    e.hidden = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        // The next load is requested before the close is handled, because onInterstitialClose may
        // run the game's reward callback, and the reload should not depend on what that does.
        self->LoadInterstitial();
        self->onInterstitialClose();
    };
    // Comes last, so that the handlers are in place when the first load reports its result.
    LoadInterstitial();
}

void KMediation_AdapterMAX::InitializeRewardedAds() {
    engine::AdSdk* ads = sdk();
    if (!ads) return;
    engine::Ref<KMediation_AdapterMAX> self(this);
    engine::AdFormatEvents& e = ads->events.rewarded;
    e.loaded = [self](const std::string&, const engine::AdInfo&) {
        if (self) self->rewardedRetryAttempt = 0;
    };
    e.load_failed = [self](const std::string&, const engine::AdError&) {
        if (!self) return;
        ++self->rewardedRetryAttempt;
        engine::DelayedCall(RetryDelay(self->rewardedRetryAttempt), [self] {
            if (self) self->LoadRewardedVideo();
        }, engine::TimeKind::Real, self.get());
    };
    e.display_failed = [self](const std::string&, const engine::AdError&, const engine::AdInfo&) {
        if (self) self->LoadRewardedVideo();
    };
    e.hidden = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        // A close counts as failure only if no reward has been reported for this show. When
        // reward_received came first, the success callback has already run and this one is
        // skipped.
        if (!self->rewarded && self->onRewardedVideoFail) self->onRewardedVideoFail();
        // Tested a second time because the fail callback runs game code, which may have destroyed
        // the adapter.
        if (self) self->LoadRewardedVideo();
    };
    e.reward_received = [self](const std::string&, const engine::AdInfo&) {
        if (!self) return;
        // Must be set before the check, which grants nothing while it is false; the hidden handler
        // reads it later too.
        self->rewarded = true;
        self->OnRewardedVideoCheck();
    };
    LoadRewardedVideo();
}

void KMediation_AdapterMAX::InitializeBannerAds() {
    engine::AdSdk* ads = sdk();
    if (!ads) return;
    engine::Ref<KMediation_AdapterMAX> self(this);
    // These two handlers are what move banner_ready_ on SDK events; unlike those of the other
    // formats, they schedule no further load.
    ads->events.banner.loaded = [self](const std::string&, const engine::AdInfo&) {
        if (self) self->banner_ready_ = true;
    };
    ads->events.banner.load_failed = [self](const std::string&, const engine::AdError&) {
        if (self) self->banner_ready_ = false;
    };
    ads->CreateBanner(BannerAdUnitId, engine::BannerPosition::TopCenter);
    ads->SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "false");
    // The static colour is read once, here, so a change made after the SDK has started does not
    // reach the banner.
    ads->SetBannerBackgroundColor(BannerAdUnitId, bannerBackgroundColor);
}

void KMediation_AdapterMAX::ShowBanner() {
    if (engine::AdSdk* ads = sdk()) ads->ShowBanner(BannerAdUnitId);
}

void KMediation_AdapterMAX::HideBanner() {
    if (engine::AdSdk* ads = sdk()) ads->HideBanner(BannerAdUnitId);
}

bool KMediation_AdapterMAX::interstitialReady() const {
    engine::AdSdk* ads = sdk();
    return ads && ads->IsInterstitialReady(InterstitialAdUnitId);
}

bool KMediation_AdapterMAX::rewardedVideoReady() const {
    engine::AdSdk* ads = sdk();
    return ads && ads->IsRewardedAdReady(RewardedAdUnitId);
}

void KMediation_AdapterMAX::LoadInterstitial() {
    if (engine::AdSdk* ads = sdk()) ads->LoadInterstitial(InterstitialAdUnitId);
}

void KMediation_AdapterMAX::LoadRewardedVideo() {
    if (engine::AdSdk* ads = sdk()) ads->LoadRewardedAd(RewardedAdUnitId);
}

void KMediation_AdapterMAX::ShowInterstitial(const std::string& where, int) {
    if (!interstitialReady()) return;
    // The SDK pointer needs no test of its own: interstitialReady is true only when sdk() is not
    // null. The same holds in ShowRewardedVideo.
    sdk()->ShowInterstitial(InterstitialAdUnitId, where);
}

void KMediation_AdapterMAX::onInterstitialClose() {
    if (!isApplyInterBackupForVideo) return;
    // Cleared before the callback, which may itself request another video and set the mark again;
    // clearing it afterwards would wipe out that new request's mark.
    isApplyInterBackupForVideo = false;
    if (onRewardedVideoSuccess) onRewardedVideoSuccess();
}

void KMediation_AdapterMAX::ShowRewardedVideo(const std::string& where, int) {
    if (!rewardedVideoReady()) {
        if (onRewardedVideoFail) onRewardedVideoFail();
        return;
    }
    // Forgets the previous video's reward. Left true, it would make a video closed early look
    // rewarded, and the hidden handler would not report the failure.
    rewarded = false;
    sdk()->ShowRewardedAd(RewardedAdUnitId, where);
}

void KMediation_AdapterMAX::OnRewardedVideoCheck() {
    if (rewarded && onRewardedVideoSuccess) onRewardedVideoSuccess();
}

void KMediation_AdapterMAX::OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& impressionData) {
    engine::Engine* engine = engine::Engine::current();
    engine::Analytics* analytics = engine ? engine->GetSystem<engine::Analytics>() : nullptr;
    // Without an analytics service the impression is dropped, not queued.
    if (!analytics) return;
    analytics->LogEvent("ad_impression", {
                                             {"ad_platform", std::string("AppLovin")},
                                             {"ad_source", impressionData.network_name},
                                             {"ad_unit_name", adUnitId},
                                             {"ad_format", std::string(engine::AdFormatLabel(impressionData.format))},
                                             {"value", impressionData.revenue},
                                             {"currency", std::string("USD")},
                                         });
}

}  // namespace game
