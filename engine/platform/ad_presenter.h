#pragma once

#include <functional>

#include "engine/platform/ad_sdk.h"

namespace engine {

/// Draws the ads of the local ad SDK. The game supplies one (the engine knows nothing of its
/// screens) and registers it with LocalAdSdk::SetPresenter.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    /// Puts a full-screen ad of `info.format` on screen. `closed(watched)` is called once when
    /// the player closes it; `watched` is true when the ad's countdown had run out. Returns
    /// false when it cannot show one now (then `closed` is never called).
    virtual bool PresentFullScreen(const AdInfo& info, std::function<void(bool watched)> closed) = 0;
    /// Shows or hides the banner strip.
    virtual void SetBannerVisible(bool visible, const AdInfo& info) = 0;
};

}  // namespace engine
