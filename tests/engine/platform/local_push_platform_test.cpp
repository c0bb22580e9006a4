/*
 * Checks the local push platform's topic file, its delayed answers, its simulated failures and its
 * recovery from a broken file. Make passes the same file path every time, so a second Make in a
 * test stands for the next launch of the game. Requests are answered through callbacks while
 * RealSeconds advances time. Saved reads the file from disk, so what was stored is checked apart
 * from what the object holds in memory.
 */
#include "engine/platform/local_push_platform.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tests/support/engine_test.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PushTask;

class LocalPushPlatformTest : public testing_support::EngineTest {
public:
    engine::LocalPushPlatform& Make(engine::LocalPushSettings settings = {}) {
        return *engine().AddSystem(std::make_unique<engine::LocalPushPlatform>(file(), settings));
    }
    std::filesystem::path file() const { return dir.path() / engine::LocalPushPlatform::kFileName; }
    // A missing or malformed file makes parse throw, which fails the test.
    nlohmann::json Saved() const { return nlohmann::json::parse(std::ifstream(file())); }

    engine::test::TempDir dir;
};

TEST_F(LocalPushPlatformTest, TopicsAreKeptInTheDataFolderAcrossLaunches) {
    auto& push = Make();
    std::vector<std::string> done;
    // The inner lambda holds done by reference but what by value: record has returned long before
    // an answer comes, so a reference to its parameter would dangle.
    auto record = [&](const char* what) { return [&done, what](const PushTask& t) {
        done.push_back(std::string(what) + (t.state == PushTask::State::Completed ? " ok" : " failed"));
    }; };
    push.Subscribe("all-fr", record("sub all-fr"));
    // The other topic is a prefix of this one, so removing this one later must match the whole
    // name and leave all-fr in place.
    push.Subscribe("all-fr1", record("sub all-fr1"));
    EXPECT_TRUE(done.empty());  // never inside the call
    RealSeconds(0.3);
    EXPECT_TRUE(done.empty());
    RealSeconds(0.2);
    EXPECT_EQ(done, (std::vector<std::string>{"sub all-fr ok", "sub all-fr1 ok"}));
    EXPECT_EQ(Saved()["topics"], nlohmann::json({"all-fr", "all-fr1"}));
    const std::string token = push.token();
    EXPECT_EQ(token.size(), 32u);

    auto& again = Make();
    // Equal only if the token was kept in the file and not drawn anew.
    EXPECT_EQ(again.token(), token);
    EXPECT_EQ(again.topics(), (std::set<std::string>{"all-fr", "all-fr1"}));
    again.Unsubscribe("all-fr1", record("unsub all-fr1"));
    RealSeconds(0.5);
    EXPECT_EQ(Saved()["topics"], nlohmann::json({"all-fr"}));
    // No temporary file may be left beside the real one once the change is saved.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
}

TEST_F(LocalPushPlatformTest, FailuresAndCancellationsAreSettingsAndLeaveTheTopicsAlone) {
    struct Case {
        float failure;
        float cancel;
        PushTask::State want;
    };
    // Rates of 0 and 1 make each outcome certain. Both rounds use the same file, and as neither
    // may add a topic, the second starts as empty as the first.
    for (const Case& c : {Case{1, 0, PushTask::State::Faulted}, Case{0, 1, PushTask::State::Canceled}}) {
        engine::LocalPushSettings settings;
        settings.subscribe_failure_rate = c.failure;
        settings.cancel_rate = c.cancel;
        auto& push = Make(settings);
        std::optional<PushTask> got;
        push.Subscribe("all-en", [&](const PushTask& t) { got = t; });
        RealSeconds(0.5);
        // Stops the test when no answer came, since the checks below dereference got.
        ASSERT_TRUE(got);
        EXPECT_EQ(got->state, c.want);
        if (c.want == PushTask::State::Faulted) {
            ASSERT_EQ(got->errors.size(), 1u);
            EXPECT_TRUE(got->errors[0].messaging_error);
        }
        EXPECT_TRUE(push.topics().empty());
    }
}

TEST_F(LocalPushPlatformTest, TheDependencyCheckPermissionAndTokenAnswerLater) {
    engine::LocalPushSettings settings;
    settings.dependency_status = "UnavailableMissing";
    auto& push = Make(settings);
    std::vector<std::string> log;
    push.token_received = [&](const std::string&) { log.push_back("token"); };
    // The name given in the settings must survive being turned into a DependencyStatus and back.
    push.CheckAndFixDependencies([&](engine::DependencyStatus s) { log.push_back(engine::DependencyStatusName(s)); });
    push.RequestPermission([&](const PushTask&) { log.push_back("permission"); });
    EXPECT_TRUE(log.empty());
    RealSeconds(0.5);
    // Order is part of the check: the token comes last although its handler was set first.
    EXPECT_EQ(log, (std::vector<std::string>{"UnavailableMissing", "permission", "token"}));
}

TEST_F(LocalPushPlatformTest, AFileThatIsNotASubscriptionsFileIsReportedAndReplaced) {
    // The object is never closed, so this is not valid JSON, and topics is no array either. The
    // temporary stream is closed at the end of the statement, before Make reads the file.
    std::ofstream(file()) << "{\"topics\": 3";
    engine::Log::StartCapture();
    auto& push = Make();
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
    engine::Log::StopCapture();
    EXPECT_TRUE(push.topics().empty());
    // Read straight after Make: the broken file must be replaced on loading, without waiting for a
    // topic to change.
    EXPECT_TRUE(Saved()["topics"].is_array());
}

}  // namespace
