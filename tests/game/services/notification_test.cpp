/*
 * Checks how the game joins push topics for the device's language and time zone, and how the
 * messaging component starts that up. Initialize compares the current language and hour offset
 * with the saved pair. If they match, or nothing is saved, it joins two topics, such as all-fr and
 * all-fr1; if they differ, it first leaves the two old ones. The fake platform records calls and
 * holds tasks open until a test finishes them, so tests control the order of the answers.
 * MessagingRemote calls Initialize only after the platform's dependency check succeeds.
 */
#include "game/services/ksdk_notification.h"

#include "engine/core/log.h"
#include "engine/platform/fake_push_platform.h"
#include "game/services/messaging_remote.h"
#include "tests/support_game/game_test.h"

namespace {

using engine::PushTask;
using engine::SystemLanguage;
using game::KSDK::Notification;

class NotificationTest : public testing_support::GameTest {
public:
    engine::FakePushPlatform& push() { return *engine().GetSystem<engine::FakePushPlatform>(); }
    // Keeps topic calls only, so the permission request does not disturb the comparisons.
    std::vector<std::string> TopicCalls() {
        std::vector<std::string> out;
        for (const auto& c : push().calls)
            if (c.starts_with("Subscribe") || c.starts_with("Unsubscribe")) out.push_back(c);
        return out;
    }
    void Saved(const std::string& code, int hours) {
        store().SetString(Notification::kLanguageKey, code);
        store().SetInt(Notification::kTimeZoneKey, hours);
    }
    // The defaults "?" and -99 are values no test saves, so a missing key fails the check.
    void ExpectSaved(const std::string& code, int hours) {
        EXPECT_EQ(store().GetString(Notification::kLanguageKey, "?"), code);
        EXPECT_EQ(store().GetInt(Notification::kTimeZoneKey, -99), hours);
    }
    /// A new process on the same saved state.
    void Relaunch() {
        RestartEngine();
        // Leaves only the new launch's calls to be checked; the saved language and zone stay.
        push().calls.clear();
    }
};

// An offset of 60 minutes gives hour 1, hence all-fr1. A second Initialize in the same process is
// ignored even with other values, and a relaunch with unchanged values joins again without leaving
// anything first.
TEST_F(NotificationTest, TheFirstLaunchOnAFrenchDeviceInUtcPlusOneJoinsItsTwoTopics) {
    Notification::Initialize(SystemLanguage::French, 60);
    // Remembered before the platform has answered.
    ExpectSaved("fr", 1);
    EXPECT_EQ(TopicCalls(), (std::vector<std::string>{"Subscribe all-fr", "Subscribe all-fr1"}));
    EXPECT_EQ(push().calls.front(), "RequestPermission");
    EXPECT_TRUE(Notification::IsInitialized);

    Notification::Initialize(SystemLanguage::German, 120);  // once per process
    EXPECT_EQ(TopicCalls().size(), 2u);
    EXPECT_EQ(Notification::LanguageCode, "fr");

    // The same language and zone at the next launch: the same topics again.
    Relaunch();
    Notification::Initialize(SystemLanguage::French, 60);
    EXPECT_EQ(TopicCalls(), (std::vector<std::string>{"Subscribe all-fr", "Subscribe all-fr1"}));
}

// -300 minutes is hour -5, so the new zone topic is all-fr-5. The language stays the same, yet
// all-fr is left and joined again as well. The old pair must stay saved until both topics are
// left, because it is the record of what still has to be left.
TEST_F(NotificationTest, AMoveLeavesBothOldTopicsBeforeJoiningAndSavingTheNewOnes) {
    Saved("fr", 1);
    Notification::Initialize(SystemLanguage::French, -300);
    EXPECT_EQ(TopicCalls(), (std::vector<std::string>{"Unsubscribe all-fr", "Unsubscribe all-fr1"}));
    // Answered in the reverse of the order in which they were sent: one success, whichever it is,
    // must not start the subscriptions.
    ASSERT_TRUE(push().Finish("Unsubscribe all-fr1"));
    EXPECT_EQ(TopicCalls().size(), 2u);
    ExpectSaved("fr", 1);
    ASSERT_TRUE(push().Finish("Unsubscribe all-fr"));
    EXPECT_EQ(TopicCalls(), (std::vector<std::string>{"Unsubscribe all-fr", "Unsubscribe all-fr1",
                                                       "Subscribe all-fr", "Subscribe all-fr-5"}));
    ExpectSaved("fr", -5);
    EXPECT_EQ(Notification::unsubscribeOkCount, 0);
}

// One success and one failure, faulted or cancelled, leave the old pair saved, and no new call
// follows within five seconds. At the next launch that pair still differs from the device's, so
// both topics are left again, including the one already left.
TEST_F(NotificationTest, OneFailedUnsubscriptionStopsTheMoveUntilTheNextLaunch) {
    for (PushTask failure : {PushTask::Faulted({{true, "Unavailable", "no network"}}), PushTask::Canceled()}) {
        // Done in each round because the round before ends with hour -5 saved, which would leave
        // nothing to move.
        Saved("fr", 1);
        Relaunch();
        Notification::Initialize(SystemLanguage::French, -300);
        push().Finish("Unsubscribe all-fr");
        push().Finish("Unsubscribe all-fr1", failure);
        RealSeconds(5);
        EXPECT_EQ(TopicCalls().size(), 2u);
        ExpectSaved("fr", 1);

        Relaunch();
        Notification::Initialize(SystemLanguage::French, -300);
        EXPECT_EQ(TopicCalls(), (std::vector<std::string>{"Unsubscribe all-fr", "Unsubscribe all-fr1"}));
        push().FinishAll();
        EXPECT_EQ(TopicCalls().back(), "Subscribe all-fr-5");
        ExpectSaved("fr", -5);
    }
}

// Only plain zh gives zh; zh_CN, zh-Hans and zh_TW all fall back to English.
TEST_F(NotificationTest, LanguagesOutsideTheMapUseEnglishAndHoursAreTruncated) {
    struct Case {
        const char* locale;
        std::string code;
    };
    for (const Case& c : {Case{"fr_FR.UTF-8", "fr"}, Case{"pl_PL", "en"}, Case{"zh_CN", "en"}, Case{"zh-Hans", "en"},
                          Case{"zh_TW", "en"}, Case{"zh", "zh"}, Case{"pt_BR", "pt"}, Case{"hi_IN", "en"},
                          Case{"C", "en"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Notification::CodeFor(engine::SystemLanguageFromLocale(c.locale)), c.code);
    }
    struct Zone {
        int minutes;
        int hours;
    };
    // Hours are cut towards zero, not rounded down: -210 minutes is -3.5 hours and gives -3, and
    // -59 gives 0. Offsets of 330 and 345 both give 5 and so share a topic.
    for (const Zone& z : {Zone{330, 5}, Zone{-210, -3}, Zone{780, 13}, Zone{0, 0}, Zone{-300, -5}, Zone{-59, 0},
                          Zone{345, 5}}) {
        EXPECT_EQ(Notification::HoursOf(z.minutes), z.hours) << z.minutes;
    }
    // Without arguments the device decides: an Indian device in Polish.
    device().locale = "pl_PL";
    device().now.utc_offset_minutes = 330;
    Notification::Initialize();
    EXPECT_EQ(TopicCalls(), (std::vector<std::string>{"Subscribe all-en", "Subscribe all-en5"}));
}

// A fault's text is the operation, a fixed phrase and then the errors joined without a separator.
// An error whose first field is true is written as "Error.", its code, a colon and its message;
// otherwise only the message appears. The spelling is part of the expected text.
TEST_F(NotificationTest, FinishedTasksGiveTheirErrorTexts) {
    struct Case {
        PushTask task;
        std::string operation;
        bool complete;
        std::string error;
    };
    const Case cases[] = {
        {PushTask::Completed(), "SubscribeAsync", true, ""},
        {PushTask::Canceled(), "SubscribeAsync", false, "SubscribeAsync canceled"},
        {PushTask::Canceled(), "RequestPermissionAsync", false, "RequestPermissionAsync canceled"},
        {PushTask::Faulted({{true, "Unavailable", "no network"}}), "UnsubscribeAsync", false,
         "UnsubscribeAsync encounted an errorError.Unavailable: no network"},
        {PushTask::Faulted({{false, "", "disk full"}, {true, "InvalidArgument", "bad topic"}}), "SubscribeAsync",
         false, "SubscribeAsync encounted an errordisk fullError.InvalidArgument: bad topic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::pair<bool, std::string>> got;
        Notification::ActiveFinishEvent([&](bool complete, const std::string& error) { got.emplace_back(complete, error); },
                                        c.task, c.operation);
        // A single entry, present at once, shows that the callback runs exactly once and before
        // the function returns.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, c.complete);
        EXPECT_EQ(got[0].second, c.error);
    }
    // No finish action: nothing to call, nothing breaks.
    Notification::ActiveFinishEvent(nullptr, PushTask::Canceled(), "SubscribeAsync");
}

// Initialize hands the platform a token handler; calling it stands for a token arriving, which
// must be both stored and passed to the game's own handler.
TEST_F(NotificationTest, TheTokenIsKeptAndPassedOn) {
    std::string heard;
    Notification::OnTokenReceived = [&](const std::string& token) { heard = token; };
    Notification::Initialize(SystemLanguage::English, 0);
    ASSERT_TRUE(push().token_received);
    push().token_received("token-1");
    EXPECT_EQ(Notification::Token, "token-1");
    EXPECT_EQ(heard, "token-1");
    // Outside debug mode no message handler is registered.
    EXPECT_FALSE(push().message_received);
}

class MessagingRemoteTest : public NotificationTest {
public:
    game::MessagingRemote* Create(const std::string& name) {
        return engine().world().CreateGameObject(name)->AddComponent<game::MessagingRemote>();
    }
};

// The check is asked for as soon as the component is created, but nothing is initialised until the
// answer comes. The language and zone are then taken from the device, which is why they are set
// before anything else.
TEST_F(MessagingRemoteTest, StartUpWaitsForTheDependencyCheckAndHappensOnce) {
    device().locale = "fr_FR";
    device().now.utc_offset_minutes = 60;
    game::MessagingRemote* remote = Create("messaging");
    EXPECT_EQ(push().calls, std::vector<std::string>{"CheckAndFixDependencies"});
    EXPECT_FALSE(Notification::IsInitialized);
    Create("messaging 2");  // a second one goes away without asking again
    Frames(1);
    EXPECT_EQ(push().dependency_checks, 1);

    ASSERT_TRUE(push().AnswerDependencies(engine::DependencyStatus::Available));
    EXPECT_EQ(remote->dependencyStatus, engine::DependencyStatus::Available);
    EXPECT_TRUE(game::MessagingRemote::initialized);
    EXPECT_EQ(TopicCalls(), (std::vector<std::string>{"Subscribe all-fr", "Subscribe all-fr1"}));
    ASSERT_TRUE(Notification::OnTokenReceived);
    Notification::OnTokenReceived("t");  // accepted and ignored
    Frames(1);
}

// The answer is given while the log is being captured, so the one error line can be checked for
// the name of the status.
TEST_F(MessagingRemoteTest, AnUnavailablePlatformIsOneErrorLineAndNoTopics) {
    engine::Log::StartCapture();
    Create("messaging");
    push().AnswerDependencies(engine::DependencyStatus::UnavailableMissing);
    std::vector<std::string> errors;
    for (const auto& line : engine::Log::Captured())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    engine::Log::StopCapture();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("UnavailableMissing"), std::string::npos);
    EXPECT_FALSE(Notification::IsInitialized);
    EXPECT_TRUE(TopicCalls().empty());
}

}  // namespace
