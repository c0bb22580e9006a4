#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/core/engine.h"
#include "engine/platform/fake_device.h"
#include "engine/platform/memory_store.h"

namespace testing_support {

/// A fresh engine for every test: manual clock, memory store, fake device, process statics
/// reset, nothing drawn. Frames advance the clock by 1/60 s.
class EngineTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::MemoryStore& store() { return *store_; }
    engine::FakeDevice& device() { return *device_; }

    /// Runs `count` frames of 1/60 s.
    void Frames(int count) { engine_->RunFrames(count); }
    /// Runs frames of 1/60 s until `seconds` of real time have passed.
    void RealSeconds(double seconds) { engine_->RunSeconds(seconds); }
    /// An active object at the scene root or under `parent`.
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr);

    /// Builds a new engine on the same store contents, as a restarted game would see them.
    void RestartEngine();

    std::unique_ptr<engine::Engine> engine_;
    engine::MemoryStore* store_ = nullptr;
    engine::FakeDevice* device_ = nullptr;
};

}  // namespace testing_support
