#include "game/services/ads_adapter.h"

namespace game {

void RequestInterstitial() {
    if (AdsAdapter* ads = AdsAdapter::instance.get()) ads->ShowInterstitial();
}

void RequestRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                          const std::string& where) {
    if (AdsAdapter* ads = AdsAdapter::instance.get()) {
        ads->ShowRewardedVideo(std::move(on_complete), std::move(on_fail), where);
    } else if (on_fail) {
        on_fail();
    }
}

void RequestBanner() {
    if (AdsAdapter* ads = AdsAdapter::instance.get()) ads->ShowBanner();
}

}  // namespace game
