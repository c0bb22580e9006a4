/*
 * Gives each test its own engine, built in SetUp and destroyed in TearDown. SetUp and
 * RestartEngine share MakeEngine, which hands the store and device over and leaves raw pointers to
 * both. A restart replaces these, so references taken earlier must be fetched again.
 */
#include "tests/support/engine_test.h"

#include "engine/core/assets.h"
#include "engine/core/statics.h"

namespace testing_support {

namespace {
std::unique_ptr<engine::Engine> MakeEngine(std::unique_ptr<engine::MemoryStore> store,
                                           engine::MemoryStore** store_out,
                                           engine::FakeDevice** device_out) {
    engine::EngineConfig config;
    config.clock = std::make_unique<engine::ManualClock>();
    *store_out = store.get();
    config.store = std::move(store);
    auto device = std::make_unique<engine::FakeDevice>();
    *device_out = device.get();
    config.device = std::move(device);
    return std::make_unique<engine::Engine>(std::move(config));
}
}  // namespace

void EngineTest::SetUp() {
    engine::ResetStatics();
    engine::Log::SetQuiet(true);
    engine::Assets::SetRoot("assets");
    engine_ = MakeEngine(std::make_unique<engine::MemoryStore>(), &store_, &device_);
}

void EngineTest::TearDown() {
    // Destroyed before the statics are reset, so that whatever its destructor leaves in them is
    // cleared too.
    engine_.reset();
    engine::Log::StopCapture();
    engine::ResetStatics();
}

engine::GameObject* EngineTest::Make(const std::string& name, engine::GameObject* parent) {
    return world().CreateGameObject(name, parent ? parent->transform() : nullptr);
}

void EngineTest::RestartEngine() {
    // Copied while the old engine, which was given the store, still exists. The device is not
    // carried over.
    auto copy = std::make_unique<engine::MemoryStore>(*store_);
    engine_.reset();
    engine::ResetStatics();
    engine_ = MakeEngine(std::move(copy), &store_, &device_);
}

}  // namespace testing_support
