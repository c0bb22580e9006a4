/*
 * Drives the local ad SDK through load, show and close and compares the events it raises with an
 * expected list. Make adds an SDK to the engine, hands it the presenter and routes its callbacks
 * into log; Started also initialises it and then clears the log, so a test sees only what it
 * causes itself. Events are collected by advancing time with RealSeconds or Frames. The presenter
 * keeps the close callback of a full-screen ad until the test calls it.
 */
#include "engine/platform/local_ad_sdk.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/engine_test.h"

namespace {

using engine::AdFormat;

// 86 characters is a well-formed length; the first test shows a key of 85 being refused.
const std::string kKey(86, 'A');
// Sixteen hex digits. The first test shows that a g in the last place makes such an id malformed.
const std::string kUnit = "0123456789abcdef";

/// Draws nothing; remembers the close callback so tests close the ad as a player would.
class ScriptedPresenter final : public engine::AdPresenter {
public:
    bool accept = true;
    int shows = 0;
    bool banner_visible = false;
    // Calling it with true stands for an ad watched to the end, with false for one closed early.
    std::function<void(bool)> closed;
    bool PresentFullScreen(const engine::AdInfo&, std::function<void(bool)> on_closed) override {
        // A refusal leaves shows and closed as they were, so a test can tell that nothing was
        // presented.
        if (!accept) return false;
        ++shows;
        closed = std::move(on_closed);
        return true;
    }
    void SetBannerVisible(bool visible, const engine::AdInfo&) override { banner_visible = visible; }
};

class LocalAdSdkTest : public testing_support::EngineTest {
public:
    engine::LocalAdSdk& Make(engine::LocalAdSettings settings) {
        // Both delays override what the caller passed, so the waits in the tests can count on
        // them: 0.6 s covers the start and 1.1 s covers a load.
        settings.init_delay = 0.5f;
        settings.load_delay = 1.0f;
        // Ownership goes to the engine and sdk_ only points to the SDK made last, so a second call
        // in one test moves it on.
        sdk_ = engine().AddSystem(std::make_unique<engine::LocalAdSdk>(settings));
        sdk_->SetPresenter(&presenter);
        // Builds a handler that ignores its arguments and logs a fixed word. Only the pointer is
        // copied into the handler, so pass a string literal or other text that outlives the SDK.
        auto record = [this](const char* what) {
            return [this, what](const std::string&, const engine::AdInfo&) { log.push_back(what); };
        };
        // The three formats share one log and the entries do not name their format, so a test
        // should use one format at a time.
        for (engine::AdFormatEvents* e : {&sdk_->events.interstitial, &sdk_->events.rewarded, &sdk_->events.banner}) {
            e->loaded = record("loaded");
            e->hidden = record("hidden");
            e->reward_received = record("reward");
            e->revenue_paid = [this](const std::string&, const engine::AdInfo& info) {
                log.push_back("revenue");
                // Adds up over all shows of a test: Started clears log but not this sum.
                revenue += info.revenue;
            };
            e->load_failed = [this](const std::string&, const engine::AdError& error) {
                log.push_back("load_failed " + error.message);
            };
            e->display_failed = [this](const std::string&, const engine::AdError&, const engine::AdInfo&) {
                log.push_back("display_failed");
            };
        }
        sdk_->events.initialized = [this] { log.push_back("initialized"); };
        return *sdk_;
    }
    engine::LocalAdSdk& Started(engine::LocalAdSettings settings = {}) {
        auto& sdk = Make(settings);
        // Comes before Initialize, which has no effect with a malformed key.
        sdk.SetSdkKey(kKey);
        sdk.Initialize();
        RealSeconds(0.6);
        log.clear();
        return sdk;
    }

    ScriptedPresenter presenter;
    std::vector<std::string> log;
    double revenue = 0;
    engine::LocalAdSdk* sdk_ = nullptr;
};

TEST_F(LocalAdSdkTest, AMalformedKeyNeverInitialisesAndIsNotLogged) {
    auto& sdk = Make({});
    engine::Log::StartCapture();
    // One character short, and made of a run of one letter that the search in the captured log can
    // recognise.
    const std::string key(85, 'Z');
    sdk.SetSdkKey(key);
    sdk.Initialize();
    // Four times the start delay, so a start that was merely late would be noticed.
    RealSeconds(2);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(log.empty());
    // The bad key must be reported once and without being quoted; even three of its characters in
    // a row would be found.
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(engine::Log::Captured()[0].text.find("ZZZ"), std::string::npos);
    engine::Log::StopCapture();
    // Length alone does not decide: the minus sign is accepted in a key of 86, while an equals
    // sign at the end of an equally long key is not.
    EXPECT_TRUE(engine::LocalAdSdk::IsWellFormedSdkKey(std::string(43, 'a') + std::string(43, '-')));
    EXPECT_FALSE(engine::LocalAdSdk::IsWellFormedSdkKey(std::string(85, 'a') + "="));
    EXPECT_FALSE(engine::LocalAdSdk::IsWellFormedAdUnitId("0123456789abcdeg"));
}

TEST_F(LocalAdSdkTest, LoadsAnswerAfterTheirDelayNeverInsideTheCall) {
    struct Case {
        // Rates of 1 and 0 take chance out of the test: the first must yield an ad, the second
        // must not.
        float fill;
        // The last row has an id that is not made of hex digits and must fail as unknown even
        // though its fill rate is 1.
        std::string unit;
        std::string want;
    };
    const Case cases[] = {
        {1, kUnit, "loaded"},
        {0, kUnit, "load_failed no fill"},
        {1, "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE", "load_failed unknown ad unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        engine::LocalAdSettings settings;
        settings.interstitial_fill_rate = c.fill;
        auto& sdk = Started(settings);
        sdk.LoadInterstitial(c.unit);
        EXPECT_TRUE(log.empty());
        // The load takes 1 s, so nothing may have arrived at 0.9 s and the answer must be there at
        // 1.1 s.
        RealSeconds(0.9);
        EXPECT_TRUE(log.empty());
        RealSeconds(0.2);
        EXPECT_EQ(log, std::vector<std::string>{c.want});
        EXPECT_EQ(sdk.IsInterstitialReady(c.unit), c.want == "loaded");
    }
}

TEST_F(LocalAdSdkTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        engine::LocalAdSettings settings;
        settings.rewarded_fill_rate = 1;
        // Two rounds at 0.5 make the 1.0 checked after the loop, so an ad closed early still
        // counts as revenue; only the reward depends on watching.
        settings.rewarded_revenue = 0.5f;
        auto& sdk = Started(settings);
        sdk.LoadRewardedAd(kUnit);
        RealSeconds(1.1);
        log.clear();
        sdk.ShowRewardedAd(kUnit, "video_home");
        // Showing uses up the loaded ad at once, before a frame has run and before the ad is
        // closed.
        EXPECT_FALSE(sdk.IsRewardedAdReady(kUnit));
        // Calling an empty std::function throws, so make sure that the presenter was given a
        // callback.
        ASSERT_TRUE(presenter.closed);
        Frames(1);
        EXPECT_EQ(log, std::vector<std::string>{"revenue"});
        presenter.closed(watched);
        EXPECT_EQ(log.size(), 1u);  // after the frame, not inside the close
        Frames(1);
        // The order counts: the reward comes before hidden, so a handler of hidden can already
        // rely on it.
        const std::vector<std::string> want =
            watched ? std::vector<std::string>{"revenue", "reward", "hidden"} : std::vector<std::string>{"revenue", "hidden"};
        EXPECT_EQ(log, want);
        presenter.closed = nullptr;
    }
    EXPECT_DOUBLE_EQ(revenue, 1.0);
}

TEST_F(LocalAdSdkTest, ShowingWhatIsNotReadyOrCannotBeDrawnFailsToDisplay) {
    engine::LocalAdSettings settings;
    settings.interstitial_fill_rate = 1;
    auto& sdk = Started(settings);
    // Nothing has been loaded yet. The second half of the test loads an ad and lets the presenter
    // refuse it, which must end in the same event.
    sdk.ShowInterstitial(kUnit, "Home");
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"display_failed"});
    sdk.LoadInterstitial(kUnit);
    RealSeconds(1.1);
    log.clear();
    presenter.accept = false;
    sdk.ShowInterstitial(kUnit, "Home");
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"display_failed"});
    EXPECT_EQ(presenter.shows, 0);
}

TEST_F(LocalAdSdkTest, TheBannerShowsOnceLoadedAndRequestedAndRetriesAFailedLoad) {
    engine::LocalAdSettings settings;
    settings.banner_fill_rate = 0;
    // The first failure comes at about 1 s, the retry starts 5 s later and needs 1 s more, so its
    // answer is due near 7 s. The waits add up to 7.2 s: enough for a second failure, too short
    // for a third near 13 s.
    settings.banner_retry_delay = 5;
    auto& sdk = Started(settings);
    sdk.CreateBanner(kUnit, engine::BannerPosition::TopCenter);
    // Requested while the load is still running; the request alone must not make the banner
    // visible.
    sdk.ShowBanner(kUnit);
    RealSeconds(1.1);
    EXPECT_EQ(log, std::vector<std::string>{"load_failed no fill"});
    EXPECT_FALSE(presenter.banner_visible);
    RealSeconds(6.1);
    EXPECT_EQ(log.size(), 2u);  // tried again after the retry delay

    engine::LocalAdSettings filled;
    filled.banner_fill_rate = 1;
    auto& other = Started(filled);
    const std::string unit2 = "ffffffffffffffff";
    other.CreateBanner(unit2, engine::BannerPosition::TopCenter);
    RealSeconds(1.1);
    // Loaded but not yet requested. Both are needed before the banner shows.
    EXPECT_FALSE(presenter.banner_visible);
    other.ShowBanner(unit2);
    // Visibility changes inside the call, while the revenue event is looked for a frame later.
    EXPECT_TRUE(presenter.banner_visible);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "revenue"}));
    other.HideBanner(unit2);
    EXPECT_FALSE(presenter.banner_visible);
}

}  // namespace
