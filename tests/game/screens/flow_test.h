#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/fake_ad_sdk.h"
#include "engine/ui/text.h"
#include "game/data/scene_enum.h"
#include "game/screens/home_popup.h"
#include "game/screens/noti_popup.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "game/services/ads_adapter.h"
#include "tests/support_game/game_test.h"

namespace flow_test {

/// An ad facade that answers every request at once, as told: rewarded videos succeed or fail,
/// and every request is counted. Banners go past the facade to the mediation switch (see
/// BannerShows).
class FakeAds final : public game::AdsAdapter {
    ENGINE_COMPONENT(FakeAds)

public:
    bool video_succeeds = true;
    int interstitials = 0;
    int videos = 0;
    std::vector<std::string> placements;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Awake() override { instance = this; }
    void ShowInterstitial() override { ++interstitials; }
    void ShowRewardedVideo(std::function<void()> on_complete, std::function<void()> on_fail,
                           const std::string& where) override {
        ++videos;
        placements.push_back(where);
        if (video_succeeds) {
            if (on_complete) on_complete();
        } else if (on_fail) {
            on_fail();
        }
    }
};

/// A whole game on the home scene, its first second past (the notice dots are up).
class FlowTest : public testing_support::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        LoadHome();
    }

    /// Loads the home scene and lets its start-up (1 s of delayed steps) run.
    void LoadHome() {
        LoadScene(static_cast<int>(game::SceneEnum::Home));
        RealSeconds(1.1);
    }

    game::UIController& ui() { return *game::UIController::instace; }

    /// Installs the fake ad facade (on a persistent object, so it survives scene loads).
    FakeAds& InstallAds() {
        engine::GameObject* object = engine().world().CreateGameObject("fake_ads");
        engine::DontDestroyOnLoad(object);
        auto* ads = object->AddComponent<FakeAds>();
        game::AdsAdapter::instance = ads;
        return *ads;
    }

    /// Banner shows the mediation layer asked of the ad SDK (the test engine's fake).
    int BannerShows() {
        auto* sdk = engine().GetSystem<engine::FakeAdSdk>();
        return sdk ? sdk->CountCalls("ShowBanner") : 0;
    }

    /// The text of the toast on screen, or empty when none shows.
    std::string Toast() {
        game::NotiPopup* noti = ui().NotiPopup.get();
        if (!noti || !noti->game_object()->active_in_hierarchy() || !noti->txtNoti) return "";
        return noti->txtNoti->text;
    }

    /// Lets the coin panel finish counting (its steps wait 0.01 s of game time each).
    void SettleCoins() { RealSeconds(2); }

    int Plays(const std::string& clip) {
        auto* audio = engine().GetSystem<engine::AudioSystem>();
        return audio ? audio->PlayCount(clip) : 0;
    }
};

}  // namespace flow_test
