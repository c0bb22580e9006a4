/*
 * Stands between the screens and the mediation switch: it counts each full-screen ad request it
 * forwards, reports it to analytics and passes it on. Screens come in through the free functions
 * at the end, which look up the live instance, while the banner request goes straight to the
 * switch and so works without a facade. Awake has to run first, because it sets the instance and
 * starts the mediation.
 */
#include "game/services/ads_adapter.h"

#include "engine/core/engine.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "game/data/saved_state.h"
#include "game/screens/ui_controller.h"
#include "game/services/kmediation_adapt_switcher.h"
#include "game/services/kmediation_adapter.h"
#include "game/services/kmediation_config.h"

namespace game {

void AdsAdapter::Fields(engine::FieldVisitor& v) { v("house_ad", house_ad); }

void AdsAdapter::Inspect(engine::FieldVisitor& v) {
    int count = ads_count();
    v("ads_count", count);
}

int AdsAdapter::ads_count() { return engine::Engine::current()->store().GetInt(kAdsCountKey, 0); }
void AdsAdapter::set_ads_count(int value) { engine::Engine::current()->store().SetInt(kAdsCountKey, value); }

void AdsAdapter::Awake() {
    // A later copy leaves before any set-up, so the first facade stays registered and the
    // mediation is not set up again from here.
    if (instance && instance.get() != this) {
        engine::Destroy(game_object());
        return;
    }
    instance = this;
    engine::GameObject* keep = game_object();
    // When the facade sits under a parent, that parent is the object kept across loads, and the
    // facade survives as its child. Only one level is looked up.
    if (engine::Transform* parent = transform()->parent()) keep = parent->game_object();
    engine::DontDestroyOnLoad(keep);
    KMediation_Adapter::bannerBackgroundColor = engine::Color{0, 0, 0, 0};
    if (house_ad) engine::Instantiate(house_ad, transform());
    KMediation_AdaptSwitcher::SetupMAX(true);
    // After the set-up rather than before it: a bad key or id in the settings file is then
    // still reported, in one line, in a release build.
    if (!engine::Engine::current()->device().IsDebugBuild()) engine::Log::SetEnabled(false);
}

void AdsAdapter::ShowInterstitial() {
    const int plays = SavedState().level_count_play();
    // Returns before the counter and the events, so a blocked request leaves no trace: 3 runs do
    // nothing, 4 runs count one request and go on.
    if (plays < 4) return;
    set_ads_count(ads_count() + 1);
    KMediation_AdaptSwitcher::ShowInterstitial("Home", plays);
    const std::string level = std::to_string(plays);
    if (KMediation_AdaptSwitcher::IsInterstitialReady())
        UIController::LogAFAndFB("korvel_game_ad_opened_interstitial", "level", level);
    UIController::LogAFAndFB("korvel_game_ad_show", "level", level);
}

void AdsAdapter::ShowRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                                   const std::string& where) {
    set_ads_count(ads_count() + 1);
    const int unlocked = SavedState().level_count_unlock();
    const std::string level = std::to_string(unlocked);
    // The level text is captured by value, so the completion event carries the same level as the
    // opening events even if on_complete changes the saved progress first.
    auto complete = [on_complete = std::move(on_complete), level] {
        if (on_complete) on_complete();
        UIController::LogAFAndFB("korvel_game_ad_completed_rewarded_video", "level", level);
    };
    UIController::LogAFAndFB("korvel_game_ad_opened_rewarded_video", "level", level);
    UIController::LogAFAndFB("korvel_game_ad_show", "level", level);
    KMediation_AdaptSwitcher::ShowRewardedVideo(std::move(complete), std::move(on_fail), where, unlocked);
}

void AdsAdapter::ShowBanner() { KMediation_AdaptSwitcher::ShowBanner(); }
void AdsAdapter::HideBanner() { KMediation_AdaptSwitcher::HideBanner(); }
void AdsAdapter::LoadRewardedVideo() { KMediation_AdaptSwitcher::LoadRewardedVideo(); }

void RequestInterstitial() {
    if (AdsAdapter* ads = AdsAdapter::instance.get()) ads->ShowInterstitial();
}

void RequestRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                          const std::string& where) {
    if (AdsAdapter* ads = AdsAdapter::instance.get()) {
        ads->ShowRewardedVideo(std::move(on_complete), std::move(on_fail), where);
    } else if (on_fail) {
        // A missing facade is answered like a failed ad, so a caller waiting for one of the two
        // callbacks still hears back. An empty on_fail is accepted.
        on_fail();
    }
}

void RequestBanner() { KMediation_AdaptSwitcher::ShowBanner(); }

}  // namespace game
