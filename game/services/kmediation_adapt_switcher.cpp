/*
 * Builds the game's ad adapter at start-up and then passes ad requests on to it through one static
 * reference. SetupMAX has to run first: until it has stored an adapter, the readiness queries
 * answer false and load and show calls have nothing to reach. Settings travel from
 * KMediation_Config through a form check into the adapter, and only then is the adapter started.
 * ShowRewardedVideo is the one call with a choice of its own: the video, an interstitial in its
 * place, or failure.
 */
#include "game/services/kmediation_adapt_switcher.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/local_ad_sdk.h"
#include "game/services/kmediation_adapter_max.h"
#include "game/services/kmediation_config.h"

namespace game {

namespace {

// A setting of the wrong form keeps the adapter's placeholder; the line names the field only.
std::string Checked(const std::string& value, const std::string& placeholder, const char* field, bool is_key) {
    const bool ok = is_key ? engine::LocalAdSdk::IsWellFormedSdkKey(value)
                           : engine::LocalAdSdk::IsWellFormedAdUnitId(value);
    if (ok) return value;
    // Emptiness is tested before the kind of field, so a blank key is reported as "not set" and
    // not as one of the wrong length.
    engine::Log::Error("{}: max.{} is {}; keeping the placeholder", KMediation_Config::kFileName, field,
                       value.empty() ? "not set" : is_key ? "not 86 URL-safe characters" : "not 16 hexadecimal digits");
    return placeholder;
}

// The two ids the game never uses may stay empty; anything else must be well formed.
std::string Optional(const std::string& value, const std::string& placeholder, const char* field) {
    return value.empty() ? placeholder : Checked(value, placeholder, field, false);
}

}  // namespace

void KMediation_AdaptSwitcher::Setup(bool flag) { SetupMAX(flag); }

void KMediation_AdaptSwitcher::SetupMAX(bool flag) {
    engine::World* world = engine::World::current();
    if (!world) return;
    engine::GameObject* object = world->CreateGameObject("[KMediation] MAX");
    engine::DontDestroyOnLoad(object);
    auto* max = object->AddComponent<KMediation_AdapterMAX>();
    // When the file can't be read, Setup is skipped, yet the adapter is still stored and started
    // with the placeholder ids it was built with.
    if (KMediation_Config::ReadConfig()) {
        const max_config settings = KMediation_Config::GetMaxConfig();
        // Checked and Optional return copies, so the fallbacks read from max stay intact while
        // Setup overwrites those same members.
        max->Setup(Checked(settings.SdkKey, max->SdkKey, "SdkKey", true),
                   Checked(settings.InterstitialAdUnitId, max->InterstitialAdUnitId, "InterstitialAdUnitId", false),
                   Checked(settings.RewardedAdUnitId, max->RewardedAdUnitId, "RewardedAdUnitId", false),
                   Optional(settings.RewardedInterstitialAdUnitId, max->RewardedInterstitialAdUnitId,
                            "RewardedInterstitialAdUnitId"),
                   Checked(settings.BannerAdUnitId, max->BannerAdUnitId, "BannerAdUnitId", false),
                   Optional(settings.MRecAdUnitId, max->MRecAdUnitId, "MRecAdUnitId"));
    }
    adapter = max;
    max->Init(flag);
}

bool KMediation_AdaptSwitcher::IsBannerReady() { return adapter && adapter->bannerReady(); }
void KMediation_AdaptSwitcher::LoadBanner() {
    if (adapter) adapter->LoadBanner();
}
void KMediation_AdaptSwitcher::ShowBanner() {
    if (adapter) adapter->ShowBanner();
}
void KMediation_AdaptSwitcher::HideBanner() {
    if (adapter) adapter->HideBanner();
}
bool KMediation_AdaptSwitcher::IsInterstitialReady() { return adapter && adapter->interstitialReady(); }
void KMediation_AdaptSwitcher::ShowInterstitial(const std::string& where, int maxLevel) {
    if (adapter) adapter->ShowInterstitial(where, maxLevel);
}
void KMediation_AdaptSwitcher::LoadInterstitial() {
    if (adapter) adapter->LoadInterstitial();
}
bool KMediation_AdaptSwitcher::IsRewardedVideoReady() { return adapter && adapter->rewardedVideoReady(); }

void KMediation_AdaptSwitcher::ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail,
                                                 const std::string& where, int maxLevel) {
    KMediation_Adapter* a = adapter.get();
    if (!a) {
        if (onFail) onFail();
        return;
    }
    // Stored before the choice below, because the adapter's own paths and the last branch here
    // call them from these fields.
    a->onRewardedVideoSuccess = std::move(onComplete);
    a->onRewardedVideoFail = std::move(onFail);
    if (a->rewardedVideoReady()) {
        a->isApplyInterBackupForVideo = false;
        a->ShowRewardedVideo(where, maxLevel);
    } else if (a->isShowInterBackupForVideoNotAvailable() && a->interstitialReady()) {
        // Set before the show, as onInterstitialClose grants the reward only when it finds this
        // mark. With the backup switch on, no video and a loaded interstitial, onComplete runs at
        // that close; with the switch off, the same request ends in onFail at once.
        a->isApplyInterBackupForVideo = true;
        a->ShowInterstitial(where, maxLevel);
    } else {
        a->isApplyInterBackupForVideo = false;
        // The onFail parameter has been moved from, so the stored callback is the one to call.
        if (a->onRewardedVideoFail) a->onRewardedVideoFail();
    }
}

void KMediation_AdaptSwitcher::LoadRewardedVideo() {
    if (adapter) adapter->LoadRewardedVideo();
}

}  // namespace game
