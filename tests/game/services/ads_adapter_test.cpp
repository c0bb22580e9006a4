/*
 * Drives the ad facade against a fake ad SDK and checks what reaches the SDK, the analytics log
 * and the caller's callbacks. A test sends a request through one of the free Request functions,
 * fires SDK events such as hidden, reward or load failure, and then reads the recorded calls. The
 * first fixture starts the facade in SetUp from well-formed settings. The start-up fixture leaves
 * that to its tests, because settings and build type must be in place before Start. State on the
 * fake SDK lasts through a test, so tests that loop over cases clear the lists between them.
 */
#include "tests/game/services/mediation_test.h"

namespace {

using engine::AdFormat;
using mediation_test::MediationTest;

// Only the analytics list is cleared after start-up. SDK calls made while starting, such as the
// banner set-up, stay in the call list and can still be counted by a test.
class AdsAdapterTest : public MediationTest {
public:
    void SetUp() override {
        MediationTest::SetUp();
        WriteGoodSettings();
        Start();
        analytics().events.clear();
    }
};

// The gate opens at four plays: with 0 or 3 plays even a ready interstitial is neither shown,
// counted nor logged. Past the gate a request counts whether or not an ad is ready. At 9 plays
// nothing is ready, so the count rises and the show event is logged, but there is no opened event
// and no SDK show.
TEST_F(AdsAdapterTest, InterstitialsWaitForTheFourthRunAndThenCountEveryRequest) {
    struct Case {
        int plays;
        bool ready;
        bool shown;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, true, false, {}},
        {3, true, false, {}},
        {4, true, true, {"korvel_game_ad_opened_interstitial 4", "korvel_game_ad_show 4"}},
        {9, false, false, {"korvel_game_ad_show 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        SetPlays(c.plays);
        sdk().interstitial_ready = c.ready;
        sdk().calls.clear();
        analytics().events.clear();
        // The count carries over from case to case, so each case compares with the value read just
        // before its own request.
        const int count = game::AdsAdapter::ads_count();
        game::RequestInterstitial();
        EXPECT_EQ(sdk().CountCalls("ShowInterstitial " + mediation_test::kInter + " Home"), c.shown ? 1 : 0);
        EXPECT_EQ(game::AdsAdapter::ads_count(), count + (c.plays >= 4 ? 1 : 0));
        EXPECT_EQ(HookEvents(), c.events);
    }
    // Two of the four cases pass the gate (4 and 9 plays), so the saved count is 2. The default of
    // -1 keeps a missing key from passing as a count.
    EXPECT_EQ(store().GetInt("ads_count", -1), 2);
}

// No SDK event is fired after the request, so the failure callback has to run inside the request
// itself. The request is still counted and logs both events. Their level is the unlock count, 3
// here, whereas interstitial events carry the number of plays.
TEST_F(AdsAdapterTest, ARewardedRequestWithNothingReadyFailsBeforeItReturns) {
    SetUnlocked(3);
    int completes = 0, fails = 0;
    game::RequestRewardedVideo([&] { ++completes; }, [&] { ++fails; }, "video_home");
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(sdk().CountCalls("Show"), 0);
    EXPECT_EQ(game::AdsAdapter::ads_count(), 1);
    EXPECT_EQ(HookEvents(), (std::vector<std::string>{"korvel_game_ad_opened_rewarded_video 3",
                                                       "korvel_game_ad_show 3"}));
}

// With no rewarded video ready, the request shows an interstitial under the video's placement name
// and raises isApplyInterBackupForVideo. Completion waits for the hidden event, by which time the
// flag is cleared and the next interstitial is being loaded. A second hidden event finds the flag
// down and pays nothing.
TEST_F(AdsAdapterTest, AnInterstitialStandsInForAMissingVideoAndGrantsWhenItCloses) {
    SetUnlocked(2);
    sdk().interstitial_ready = true;
    int completes = 0, fails = 0;
    game::RequestRewardedVideo([&] { ++completes; }, [&] { ++fails; }, "video_spin");
    EXPECT_EQ(sdk().CountCalls("ShowInterstitial " + mediation_test::kInter + " video_spin"), 1);
    EXPECT_TRUE(max().isApplyInterBackupForVideo);
    EXPECT_EQ(completes, 0);
    RealSeconds(30);  // however long it is watched
    // Read just before the close, so the one extra load found afterwards belongs to the hidden
    // event.
    const int loads = sdk().CountCalls("LoadInterstitial");
    sdk().FireHidden(AdFormat::Interstitial, mediation_test::kInter);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_FALSE(max().isApplyInterBackupForVideo);
    EXPECT_EQ(sdk().CountCalls("LoadInterstitial"), loads + 1);
    EXPECT_EQ(HookEvents().back(), "korvel_game_ad_completed_rewarded_video 2");
    // A later, ordinary interstitial grants nothing.
    sdk().FireHidden(AdFormat::Interstitial, mediation_test::kInter);
    EXPECT_EQ(completes, 1);
}

// The reward event decides the outcome, and exactly one callback runs in either case. The
// callbacks are counted after the ad is hidden, so the test fixes the final result but not at
// which of the two events completion comes.
TEST_F(AdsAdapterTest, ARewardedVideoPaysOnceWhenRewardedAndFailsOnceWhenClosedEarly) {
    struct Case {
        const char* name;
        bool reward;
        int completes;
        int fails;
    };
    for (const Case& c : {Case{"reward then hidden", true, 1, 0}, Case{"hidden without reward", false, 0, 1}}) {
        SCOPED_TRACE(c.name);
        // Readiness is set again for each case and the call list is emptied, so the single
        // LoadRewardedAd found at the end is the reload that follows this case's ad.
        sdk().rewarded_ready = true;
        sdk().calls.clear();
        analytics().events.clear();
        int completes = 0, fails = 0;
        game::RequestRewardedVideo([&] { ++completes; }, [&] { ++fails; }, "video_try_hero");
        EXPECT_EQ(sdk().CountCalls("ShowRewardedAd " + mediation_test::kRewarded + " video_try_hero"), 1);
        EXPECT_EQ(completes + fails, 0);
        if (c.reward) sdk().FireRewardReceived(mediation_test::kRewarded);
        sdk().FireHidden(AdFormat::Rewarded, mediation_test::kRewarded);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(fails, c.fails);
        EXPECT_EQ(sdk().CountCalls("LoadRewardedAd"), 1);
        // No unlock count is set in this test, so the event's level is 0. After an early close the
        // last event must be some other one.
        const bool completed_event = HookEvents().back() == "korvel_game_ad_completed_rewarded_video 0";
        EXPECT_EQ(completed_event, c.reward);
    }
}

// Both callbacks raise the same counter, so 0 means that neither of them ran.
TEST_F(AdsAdapterTest, ADisplayFailureReloadsAndCallsNeitherCallback) {
    sdk().rewarded_ready = true;
    int calls = 0;
    game::RequestRewardedVideo([&] { ++calls; }, [&] { ++calls; }, "video_home");
    sdk().calls.clear();
    sdk().FireDisplayFailed(AdFormat::Rewarded, mediation_test::kRewarded);
    sdk().FireDisplayFailed(AdFormat::Interstitial, mediation_test::kInter);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sdk().calls, (std::vector<std::string>{"LoadRewardedAd " + mediation_test::kRewarded,
                                                      "LoadInterstitial " + mediation_test::kInter}));
}

// The wait doubles with each failure in a row and stays at 64 seconds from the sixth on; a
// successful load puts it back to 2. The interstitial round ends on a wait of 4, yet the rewarded
// round starts at 2 again, so the two formats must keep separate failure counts.
TEST_F(AdsAdapterTest, FailedLoadsBackOffTwoToSixtyFourSecondsAndASuccessResetsIt) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        const std::string load = format == AdFormat::Interstitial ? "LoadInterstitial" : "LoadRewardedAd";
        SCOPED_TRACE(load);
        // Looks just before and just after the due time: for 2 seconds there must be no new load
        // at 1.95 and exactly one at 2.05. Successive calls build up the run of failures, so their
        // order matters.
        auto expect_retry_after = [&](double seconds) {
            sdk().FireLoadFailed(format);
            const int before = sdk().CountCalls(load);
            RealSeconds(seconds - 0.05);
            EXPECT_EQ(sdk().CountCalls(load), before) << "too early, at " << seconds;
            RealSeconds(0.1);
            EXPECT_EQ(sdk().CountCalls(load), before + 1) << "not retried after " << seconds;
        };
        // The repeated 64 proves the cap; without it, a seventh wait of 128 would go unnoticed.
        for (double seconds : {2, 4, 8, 16, 32, 64, 64}) expect_retry_after(seconds);
        sdk().FireLoaded(format);
        expect_retry_after(2);
        expect_retry_after(4);
    }
}

// The four formats differ only in their label. The events are read directly here because
// HookEvents leaves ad_impression out.
TEST_F(AdsAdapterTest, EveryPaidImpressionIsAnAdImpressionWithItsSixParameters) {
    struct Case {
        AdFormat format;
        const char* label;
    };
    for (const Case& c : {Case{AdFormat::Interstitial, "INTER"}, Case{AdFormat::Rewarded, "REWARDED"},
                          Case{AdFormat::Banner, "BANNER"}, Case{AdFormat::MRec, "MREC"}}) {
        SCOPED_TRACE(c.label);
        analytics().events.clear();
        // This unit id is none of those in the settings, so ad_unit_name has to come from the paid
        // event itself.
        sdk().FireRevenuePaid(c.format, "a1b2c3d4e5f60718", "SomeNetwork", 0.25);
        ASSERT_EQ(analytics().events.size(), 1u);
        const auto& event = analytics().events.front();
        EXPECT_EQ(event.name, "ad_impression");
        // Comparing vectors makes the order of the parameters part of the check, and so is the
        // type: value is a number, the others are strings.
        const std::vector<engine::AnalyticsParam> want = {
            {"ad_platform", std::string("AppLovin")}, {"ad_source", std::string("SomeNetwork")},
            {"ad_unit_name", std::string("a1b2c3d4e5f60718")}, {"ad_format", std::string(c.label)},
            {"value", 0.25}, {"currency", std::string("USD")}};
        EXPECT_EQ(event.params, want);
    }
}

// The set-up calls date from Start. Readiness follows the latest load result: false at first, true
// after a load, false again after a failure. ShowBanner is still sent in that last state, so a
// banner request does not depend on readiness.
TEST_F(AdsAdapterTest, TheBannerIsSetUpAtTheTopCentreAndShownOnRequest) {
    const std::string b = mediation_test::kBanner;
    EXPECT_EQ(sdk().CountCalls("CreateBanner " + b + " top"), 1);
    EXPECT_EQ(sdk().CountCalls("SetBannerExtraParameter " + b + " adaptive_banner false"), 1);
    EXPECT_EQ(sdk().CountCalls("SetBannerBackgroundColor " + b + " #00000000"), 1);
    EXPECT_FALSE(game::KMediation_AdaptSwitcher::IsBannerReady());
    sdk().FireLoaded(AdFormat::Banner, b);
    EXPECT_TRUE(game::KMediation_AdaptSwitcher::IsBannerReady());
    sdk().FireLoadFailed(AdFormat::Banner, b);
    EXPECT_FALSE(game::KMediation_AdaptSwitcher::IsBannerReady());
    game::RequestBanner();
    EXPECT_EQ(sdk().CountCalls("ShowBanner " + b), 1);
}

TEST_F(AdsAdapterTest, ASecondFacadeDestroysItselfAndTheFirstStays) {
    game::AdsAdapter* first = game::AdsAdapter::instance.get();
    engine::GameObject* second = engine().world().CreateGameObject("AdsAdapter 2");
    second->AddComponent<game::AdsAdapter>();
    // A frame passes before the count, so a destruction put off to the end of the frame has taken
    // effect. The single MAX adapter shows that the second facade leaves no mediation object of
    // its own behind.
    Frames(1);
    EXPECT_EQ(game::AdsAdapter::instance.get(), first);
    EXPECT_EQ(engine::FindObjectsOfType<game::AdsAdapter>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<game::KMediation_AdapterMAX>().size(), 1u);
}

class AdsStartUpTest : public MediationTest {};

// The release case runs first, so the debug case also shows that a log switched off in one run
// does not stay off after a restart.
TEST_F(AdsStartUpTest, AReleaseBuildSwitchesTheLogOffADebugBuildKeepsIt) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        RestartEngine();
        // The fixture sets this path just once, in SetUp, so it is set again after the restart and
        // before the settings are written.
        game::KMediation_Config::path_override = dir.path() / game::KMediation_Config::kFileName;
        WriteGoodSettings();
        device().debug_build = debug;
        Start();
        EXPECT_EQ(engine::Log::enabled(), debug);
    }
}

// Start includes the SDK's report that it is initialised, so one load of each full-screen format
// has been asked for by the time it returns.
TEST_F(AdsStartUpTest, TheSdkGetsTheSettingsKeyAndStartsWithTheStandInOn) {
    WriteGoodSettings();
    Start();
    EXPECT_EQ(sdk().sdk_key, mediation_test::kKey);
    EXPECT_TRUE(sdk().initialize_called);
    EXPECT_TRUE(max().isShowInterBackupForVideoNotAvailable());
    EXPECT_EQ(max().game_object()->name(), "[KMediation] MAX");
    EXPECT_EQ(sdk().CountCalls("LoadInterstitial " + mediation_test::kInter), 1);
    EXPECT_EQ(sdk().CountCalls("LoadRewardedAd " + mediation_test::kRewarded), 1);
}

// Three ways to spoil the key: a file cut off in the middle, a number where a string belongs, and
// a key of 85 characters where the good one has 86. The last is valid JSON, so the length itself
// must be checked. In all three the placeholder stays and is also what the SDK receives.
TEST_F(AdsStartUpTest, BadSettingsKeepThePlaceholdersAndSayWhichFieldInOneLine) {
    const std::string short_key(85, 'q');
    struct Case {
        const char* name;
        std::string file;
        std::string names;  // in the one error line
    };
    game::mediation_config bad_key;
    bad_key.max = {short_key, mediation_test::kInter, mediation_test::kRewarded, "", mediation_test::kBanner, ""};
    const Case cases[] = {
        {"malformed file", "{\"max\": {\"SdkKey\": \"" + short_key + "\",", "not valid JSON"},
        {"wrong type", "{\"max\": {\"SdkKey\": 12}}", "max.SdkKey"},
        {"short key", game::KMediation_Config::ToJson(bad_key), "max.SdkKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartEngine();
        game::KMediation_Config::path_override = dir.path() / game::KMediation_Config::kFileName;
        WriteSettings(c.file);
        // Emptied so that the key checked below can only have been set by this case's Start.
        sdk().sdk_key.clear();
        // Capture has to begin before Start, because the settings are read and reported on while
        // the facade starts.
        engine::Log::StartCapture();
        Start();
        std::vector<std::string> lines;
        for (const auto& line : engine::Log::Captured())
            if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
        engine::Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.names), std::string::npos) << lines[0];
        // The error line may name the field but must not repeat the key, which here is a run of q.
        EXPECT_EQ(lines[0].find("qqqq"), std::string::npos) << lines[0];
        EXPECT_EQ(max().SdkKey, "ENTER_MAX_SDK_KEY_HERE");
        EXPECT_EQ(sdk().sdk_key, "ENTER_MAX_SDK_KEY_HERE");
        // No ads: a rewarded request fails cleanly.
        int fails = 0;
        // An empty completion callback is accepted, and the failure still arrives before the
        // request returns.
        game::RequestRewardedVideo({}, [&] { ++fails; }, "video_home");
        EXPECT_EQ(fails, 1);
    }
}

// Works on the settings class alone, without a facade. Nothing writes a file before ConfigMAX, so
// the setters also have to cope with a missing one. Comparing the full text pins the key names,
// their order, the lack of spaces and the empty ids that are kept.
TEST_F(AdsStartUpTest, TheSettingsFileRoundTripsWithItsExactKeyNames) {
    game::KMediation_Config::ConfigMAX(mediation_test::kKey, mediation_test::kInter, mediation_test::kRewarded, "",
                                       mediation_test::kBanner, "");
    game::KMediation_Config::ConfigIronsource("and", "ios");
    game::KMediation_Config::SetLogData4Game(true);
    game::KMediation_Config::SetSdkVersion("v2.7");
    std::ifstream in(game::KMediation_Config::path_override);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"kmediationVersion\":\"v2.7\",\"enableLogData4Game\":true,"
                    "\"ironsource\":{\"ironsource_key_android\":\"and\",\"ironsource_key_ios\":\"ios\"},"
                    "\"max\":{\"SdkKey\":\"" + mediation_test::kKey + "\",\"InterstitialAdUnitId\":\"" +
                        mediation_test::kInter + "\",\"RewardedAdUnitId\":\"" + mediation_test::kRewarded +
                        "\",\"RewardedInterstitialAdUnitId\":\"\",\"BannerAdUnitId\":\"" + mediation_test::kBanner +
                        "\",\"MRecAdUnitId\":\"\"}}");
    // Wiping the values in memory means that those checked next can only come from the file.
    game::KMediation_Config::_config = {};
    ASSERT_TRUE(game::KMediation_Config::ReadConfig());
    EXPECT_EQ(game::KMediation_Config::GetMaxConfig().SdkKey, mediation_test::kKey);
    EXPECT_EQ(game::KMediation_Config::GetIronsourceConfig().ironsource_key_ios, "ios");
    // The text above holds no such version, so reading it back gives the default.
    EXPECT_EQ(game::KMediation_Config::GetIronsourceVersion(), "none");

    // An empty file reads as the defaults and is written back at once.
    WriteSettings("");
    EXPECT_TRUE(game::KMediation_Config::ReadConfig());
    // The previous read left v2.7 in memory, so v2.6 shows that an empty file resets the values
    // instead of leaving the old ones.
    EXPECT_EQ(game::KMediation_Config::_config.kmediationVersion, "v2.6");
    std::ifstream again(game::KMediation_Config::path_override);
    std::string written((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, game::KMediation_Config::ToJson(game::mediation_config{}));

    // A setter never replaces a file it could not read.
    WriteSettings("{oops");
    game::KMediation_Config::SetLogData4Game(false);
    std::ifstream kept(game::KMediation_Config::path_override);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), "{oops");
}

}  // namespace
