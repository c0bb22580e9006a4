#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "engine/sequence/sequence_runner.h"
#include "engine/time/clock.h"
#include "engine/tween/tween.h"

namespace engine {

class SceneManager;

/// What an engine is built from. The clock, store and device are required.
struct EngineConfig {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Device> device;
    /// Real frame time above this is cut (a stall must not fling the physics).
    float max_frame_time = 1.0f / 3.0f;
};

/// The whole engine: clocks and the frame loop, the world of objects, sequences, tweens, scenes,
/// the platform services and the systems (physics, rendering, audio, input) added to it.
/// One engine exists at a time; `Engine::current()` reaches it.
///
/// One frame, in order: systems' BeginFrame (input) → clocks → Start → fixed steps (FixedUpdate,
/// systems' FixedStep; none while the time scale is 0) → Start → Update → sequences → tweens and
/// delayed calls → LateUpdate → systems' AfterLateUpdate → deferred destruction → scene loads →
/// systems' Render.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    /// Adds a system; it is owned by the engine. Returns it.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    /// Runs one frame.
    void Frame();
    /// With a manual clock: advances it by `frame_time` before each of `count` frames.
    void RunFrames(int count, double frame_time = 1.0 / 60.0);
    /// With a manual clock: runs frames of `frame_time` until `seconds` of real time passed.
    void RunSeconds(double seconds, double frame_time = 1.0 / 60.0);

    World& world() { return *world_; }
    SequenceRunner& sequences() { return *sequences_; }
    TweenManager& tweens() { return *tweens_; }
    SceneManager& scenes() { return *scenes_; }
    KeyValueStore& store() { return *store_; }
    Device& device() { return *device_; }
    Clock& clock() { return *clock_; }
    /// The manual clock, or null when the engine runs on the system clock.
    ManualClock* manual_clock() { return dynamic_cast<ManualClock*>(clock_.get()); }

    /// Asks the frame loop to stop (the window was closed, a script ended).
    void RequestQuit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

private:
    EngineConfig config_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SequenceRunner> sequences_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    double last_real_ = 0;
    double accumulator_ = 0;
    bool quit_requested_ = false;
};

}  // namespace engine
