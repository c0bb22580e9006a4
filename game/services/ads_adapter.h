#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"

namespace game {

/// The ad facade the game talks to: interstitials between runs and after idle time, rewarded
/// videos for coins and trials, and the banner. The mediation layer behind it is its own
/// subsystem; until a facade exists (`instance` empty), interstitial and banner requests are
/// skipped and a rewarded video fails, so the caller shows its "Try again!" toast.
class AdsAdapter : public engine::Component {
public:
    /// The live facade; set at creation by the concrete adapter.
    static inline engine::Ref<AdsAdapter> instance;

    virtual void ShowInterstitial() = 0;
    /// Shows a rewarded video for placement `where` ("video_home", ...); calls `on_complete`
    /// when the reward is earned, else `on_fail`.
    virtual void ShowRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                                   const std::string& where) = 0;
    virtual void ShowBanner() = 0;
};

/// Asks the facade for an interstitial; nothing when there is none.
void RequestInterstitial();
/// Asks the facade for a rewarded video; `on_fail` at once when there is no facade.
void RequestRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                          const std::string& where);
/// Asks the facade to show the banner; nothing when there is none.
void RequestBanner();

}  // namespace game
