/*
 * Runs short automation scripts against a live engine and checks the exit code, the failure text
 * and the state they leave behind. The fixture builds a small scene in which one Label offers
 * fields and an action, and Run gives every script a new runner while the scene and its label
 * stay. The last tests call the name resolver and the line splitter directly, without a runner.
 */
#include <filesystem>
#include <fstream>

#include "engine/automation/object_names.h"
#include "engine/automation/script_runner.h"
#include "engine/core/component_registry.h"
#include "tests/support/engine_test.h"

namespace {

using engine::ScriptHooks;
using engine::ScriptRunner;

/// A label with a text and a counter that scripts can call.
class Label : public engine::Component {
    ENGINE_COMPONENT(Label)

public:
    std::string text = "Score: 0";
    int clicks = 0;
    std::vector<engine::Ref<engine::GameObject>> targets;
    void Fields(engine::FieldVisitor& v) override {
        v("text", text);
        v("targets", targets);
    }
    // Adds clicks to what Fields lists. A script can check Label.clicks although Fields leaves it
    // out, so the lookup must go through Inspect.
    void Inspect(engine::FieldVisitor& v) override {
        Fields(v);
        v("clicks", clicks);
    }
    void Actions(engine::ActionVisitor& a) override {
        a("Click", [this] {
            ++clicks;
            text = "Score: " + std::to_string(clicks);
        });
    }
};

// Holds the runner and its captured output as members, so that a test can still ask for the
// failure text after Run has returned.
class ScriptRunnerTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::Register<Label>();
        label = Make("txt_score")->AddComponent<Label>();
        label->targets.push_back(Make("target_a"));
        // An object without a Label gives nullopt, which keeps "has no text" apart from an empty
        // text.
        hooks.text_of = [](engine::GameObject* object) -> std::optional<std::string> {
            if (auto* l = object->GetComponent<Label>()) return l->text;
            return std::nullopt;
        };
        // The process id keeps test processes that run at the same time out of each other's output
        // directory.
        out = std::filesystem::temp_directory_path() / ("rideduzu_script_" + std::to_string(::getpid()));
    }
    void TearDown() override {
        std::filesystem::remove_all(out);
        EngineTest::TearDown();
    }
    // Replaces the previous runner, so a pointer handed out through keep is valid only until the
    // next call. Hooks and the output path are read at each call, and the name t.txt is what
    // failure messages start with.
    int Run(const std::string& text, ScriptRunner** keep = nullptr) {
        runner = std::make_unique<ScriptRunner>(engine(), hooks, out);
        if (keep) *keep = runner.get();
        testing::internal::CaptureStderr();
        const int code = runner->RunText(text, "t.txt");
        stderr_text = testing::internal::GetCapturedStderr();
        return code;
    }
    Label* label = nullptr;
    ScriptHooks hooks;
    std::filesystem::path out;
    std::unique_ptr<ScriptRunner> runner;
    std::string stderr_text;
};

TEST_F(ScriptRunnerTest, APassingScriptExitsZero) {
    const int code = Run(R"(# a comment
frames 3
expect-text txt_score "Score: 0"
call Label.Click
expect-text txt_score "Score: 1"
expect-field Label.clicks 1
expect-field Label.clicks >= 1
expect-active Label.targets[0] true
set-store coin 150
expect-store coin > 100
wait 0.5
dump state.json
)");
    EXPECT_EQ(code, 0) << stderr_text;
    EXPECT_GE(engine::Time::frame_count(), 34);
    std::ifstream dump(out / "state.json");
    ASSERT_TRUE(dump.good());
    const auto json = nlohmann::json::parse(dump);
    // The comparison is with a number: a store that dumped the value as the string "150" would
    // fail here.
    EXPECT_EQ(json["store"]["coin"], 150);
}

// Each failure must reach both the runner's failure text and stderr. Line numbers count from 1, so
// the fault in the second line of the first script is reported as t.txt:2. The tap case fails
// because the fixture sets no hook except text_of.
TEST_F(ScriptRunnerTest, AFailedExpectationNamesTheLineAndWhatWasFound) {
    struct FailCase {
        const char* script;
        const char* want;
    };
    const FailCase cases[] = {
        {"frames 1\nexpect-text txt_score \"Score: 5\"\n",
         "t.txt:2: expect-text txt_score: expected \"Score: 5\", found \"Score: 0\""},
        {"expect-field Label.clicks > 3\n", "t.txt:1: expect-field Label.clicks: expected > 3, found 0"},
        {"expect-active nobody true\n", "t.txt:1: expect-active nobody: expected true, found no such object"},
        {"call Label.Explode\n", "t.txt:1: call Label.Explode: Label has no action 'Explode'"},
        {"jump 3\n", "t.txt:1: unknown command 'jump'"},
        {"wait-until 0.5 expect-field Label.clicks 2\n", "still 0 after 0.5 s, expected 2"},
        {"tap txt_score\n", "no pointer input"},
    };
    // The cases share one label, which works because none of the scripts manages to change its
    // text or its count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), 1);
        EXPECT_NE(runner->failure().find(c.want), std::string::npos) << runner->failure();
        EXPECT_NE(stderr_text.find(c.want), std::string::npos);
    }
}

TEST_F(ScriptRunnerTest, WaitUntilRunsFramesUntilItHolds) {
    engine::DelayedCall(1.0f, [this] { label->text = "done"; });
    EXPECT_EQ(Run("wait-until 3 expect-text txt_score \"done\"\n"), 0) << stderr_text;
    // A time close to 1 s shows that the wait ended once the text changed and did not use up its
    // limit of 3 s.
    EXPECT_NEAR(engine::Time::unscaled_time(), 1.0, 0.05);
}

TEST_F(ScriptRunnerTest, NamesResolveByTypeFieldPathAndName) {
    engine::GameObject* hidden = Make("hidden", Make("root"));
    // Inactive on purpose: both the path and the bare name must still find it.
    hidden->SetActive(false);
    EXPECT_EQ(engine::ResolveName("Label").object, label->game_object());
    EXPECT_EQ(engine::ResolveName("Label.targets[0]").object->name(), "target_a");
    EXPECT_EQ(engine::ResolveName("/root/hidden").object, hidden);
    EXPECT_EQ(engine::ResolveName("hidden").object, hidden);
    EXPECT_EQ(*engine::ResolveName("Label.text").value, "Score: 0");
    EXPECT_FALSE(engine::ResolveName("Label.nope"));
    EXPECT_FALSE(engine::ResolveName("/root/missing"));
}

TEST_F(ScriptRunnerTest, QuotedWordsKeepTheirSpaces) {
    EXPECT_EQ(engine::SplitScriptLine(R"(expect-text a "Please wait 01:15" # x)"),
              (std::vector<std::string>{"expect-text", "a", "Please wait 01:15"}));
    // An empty pair of quotes must give an empty word; dropping it would leave the command one
    // argument short.
    EXPECT_EQ(engine::SplitScriptLine(R"(expect-text a "")"), (std::vector<std::string>{"expect-text", "a", ""}));
    EXPECT_TRUE(engine::SplitScriptLine("   # only a comment").empty());
}

}  // namespace
