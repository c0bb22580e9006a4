/*
 * Runs tests against the complete game without drawing. SetUp and RestartEngine both go through
 * Build, which replaces the engine, the store and device pointers and the build errors together.
 * Script, Spawn and LoadScene then act on that engine and turn errors into test failures.
 */
#include "tests/support_game/game_test.h"

#include "engine/core/assets.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "game/scenes/game_engine.h"

namespace testing_support {

// Takes the raw pointers before the moves, which leave the local owners null. The screen size is
// read on each build, so a changed size also takes effect on a restart.
void GameTest::Build(std::unique_ptr<engine::MemoryStore> store) {
    game::GameEngineOptions options;
    options.headless = true;
    options.draw = false;
    options.width = screen_width;
    options.height = screen_height;
    store_ = store.get();
    options.store = std::move(store);
    auto device = std::make_unique<engine::FakeDevice>();
    device_ = device.get();
    options.device = std::move(device);
    errors = engine::AssetErrors();
    engine_ = game::BuildGameEngine(options, errors);
}

void GameTest::SetUp() {
    engine::ResetStatics();
    engine::Log::SetQuiet(true);
    engine::Assets::SetRoot("assets");
    Build(std::make_unique<engine::MemoryStore>());
    // A fatal failure here makes gtest skip the test body but still run TearDown. RestartEngine
    // has no such check, so a test reads errors itself.
    ASSERT_TRUE(errors.empty()) << errors.messages().front();
}

void GameTest::TearDown() {
    engine_.reset();
    script_output_.reset();
    engine::Log::StopCapture();
    engine::ResetStatics();
}

void GameTest::Script(const std::string& commands) {
    // Made on first use and kept until TearDown, so later scripts in a test share the folder.
    if (!script_output_) script_output_ = std::make_unique<engine::test::TempDir>();
    engine::ScriptRunner runner(*engine_, game::MakeScriptHooks(*engine_), script_output_->path());
    // Captured only to keep stderr quiet; the failure message comes from the runner.
    testing::internal::CaptureStderr();
    const int code = runner.RunText(commands, "test script");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << runner.failure();
}

engine::GameObject* GameTest::Spawn(const std::string& template_path, engine::Transform* parent) {
    engine::AssetErrors load_errors;
    auto prefab = engine::Assets::Load<engine::Prefab>(template_path, load_errors);
    EXPECT_NE(prefab, nullptr) << template_path;
    // EXPECT_NE does not stop the function, so null must be handled before Instantiate.
    if (!prefab) return nullptr;
    engine::GameObject* object = prefab->Instantiate(parent, &load_errors);
    EXPECT_TRUE(load_errors.empty()) << load_errors.messages().front();
    return object;
}

void GameTest::LoadScene(int index) {
    engine_->scenes().LoadSceneNow(index);
    EXPECT_TRUE(engine_->scenes().last_errors().empty())
        << engine_->scenes().last_errors().messages().front();
}

void GameTest::RestartEngine() {
    auto copy = std::make_unique<engine::MemoryStore>(*store_);
    engine_.reset();
    engine::ResetStatics();
    Build(std::move(copy));
}

}  // namespace testing_support
