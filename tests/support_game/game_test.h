#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/automation/script_runner.h"
#include "engine/core/asset_errors.h"
#include "engine/core/core.h"
#include "engine/core/engine.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

/// A fresh, headless game engine for every test: every system (physics, input, silent audio,
/// off-screen rendering switched off, UI), every component type, a memory store and a fake
/// device, process statics reset. Frames advance the manual clock by 1/60 s.
class GameTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return *engine_; }
    engine::MemoryStore& store() { return *store_; }
    engine::FakeDevice& device() { return *device_; }

    void Frames(int count) { engine_->RunFrames(count); }
    void RealSeconds(double seconds) { engine_->RunSeconds(seconds); }

    /// Runs script commands (see ScriptRunner) against this engine; fails the test with the
    /// runner's message when a command fails.
    void Script(const std::string& commands);
    /// Taps an object by script name (UI first, then world colliders) and runs two frames.
    void Tap(const std::string& name) { Script("tap " + name); }

    /// Instantiates a template asset ("templates/stickman.json") at the scene root; asserts
    /// that it loads without errors.
    engine::GameObject* Spawn(const std::string& template_path, engine::Transform* parent = nullptr);
    /// Loads a scene of the build list now (0 splash, 1 home).
    void LoadScene(int index);

    /// Builds a new engine on a copy of the store, as a restarted game would see it; process
    /// statics are reset as in a new process.
    void RestartEngine();

    /// Asset errors met while building the engine.
    engine::AssetErrors errors;

protected:
    /// The off-screen surface's size in pixels; set it before SetUp to lay screens out at
    /// another window shape.
    int screen_width = 1280;
    int screen_height = 720;

private:
    void Build(std::unique_ptr<engine::MemoryStore> store);

    std::unique_ptr<engine::Engine> engine_;
    /// Where Script() writes screenshots and dumps: a folder of this test's own.
    std::unique_ptr<engine::test::TempDir> script_output_;
    engine::MemoryStore* store_ = nullptr;
    engine::FakeDevice* device_ = nullptr;
};

}  // namespace testing_support
