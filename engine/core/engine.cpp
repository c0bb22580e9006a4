/*
 * Drives the engine one frame at a time: Frame turns the clock's real time into scaled frame time
 * and a number of fixed steps, then gives the world, sequences, tweens, scenes and systems their
 * turns. The times are kept in the shared Time::state_, which the constructor resets. RunFrames
 * and RunSeconds repeat Frame, moving a manual clock forward first, and stop early once quitting
 * is requested.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"

namespace engine {

namespace {
Engine* current_engine = nullptr;
// Steps at the end of the accumulator must not be lost to rounding.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      clock_(std::move(config_.clock)),
      store_(std::move(config_.store)),
      device_(std::move(config_.device)) {
    current_engine = this;
    Time::Reset();
    world_ = std::make_unique<World>();
    sequences_ = std::make_unique<SequenceRunner>();
    tweens_ = std::make_unique<TweenManager>();
    scenes_ = std::make_unique<SceneManager>(*world_);
    RegisterPrefabLoader();
    // The first frame is measured from here; measured from zero it could open with a jump of the
    // full max_frame_time.
    last_real_ = clock_->Now();
    Time::state_.startup_real = last_real_;
    Time::state_.real_now = last_real_;
}

Engine::~Engine() {
    // The world goes before the systems: dying components hand their bodies, textures and
    // sources back to the systems that made them.
    sequences_->Clear();
    tweens_->KillAll();
    world_.reset();
    systems_.clear();
    scenes_.reset();
    tweens_.reset();
    sequences_.reset();
    if (current_engine == this) current_engine = nullptr;
}

Engine* Engine::current() { return current_engine; }

void Engine::Frame() {
    for (auto& s : systems_) s->BeginFrame();

    auto& t = Time::state_;
    const double now = clock_->Now();
    // A clock that went back counts as 0, and a stall of 2 s counts as 1/3 s by default. The rest
    // of the stall is dropped, since last_real_ takes the true time.
    const double real_dt = std::clamp(now - last_real_, 0.0, static_cast<double>(config_.max_frame_time));
    last_real_ = now;
    t.real_now = now;
    t.unscaled_delta_time = static_cast<float>(real_dt);
    t.unscaled_time += real_dt;
    t.delta_time = static_cast<float>(real_dt * Time::time_scale());
    t.time += t.delta_time;
    ++t.frame_count;

    world_->RunStarts();
    accumulator_ += t.delta_time;
    const double step = t.fixed_delta_time;
    // With a step of 0.02, an accumulator of 0.05 runs two steps and carries 0.01 over to the next
    // frame. A step of zero would loop for ever, hence the second test.
    while (accumulator_ + kStepEpsilon >= step && step > 0) {
        accumulator_ -= step;
        t.in_fixed_step = true;
        t.fixed_time += step;
        world_->RunFixedUpdate();
        for (auto& s : systems_) s->FixedStep(static_cast<float>(step));
        t.in_fixed_step = false;
        // Objects made during this step get their Start before the next step's FixedUpdate.
        world_->RunStarts();
    }
    // The fixed clock never runs ahead of the frame clock by more than a rounding error.
    if (accumulator_ < 0) accumulator_ = 0;

    world_->RunStarts();
    world_->RunUpdate();
    sequences_->Tick();
    tweens_->Update();
    world_->RunLateUpdate();
    for (auto& s : systems_) s->AfterLateUpdate();
    world_->FlushDestroyed();
    scenes_->Tick();
    for (auto& s : systems_) s->Render();
}

void Engine::RunFrames(int count, double frame_time) {
    ManualClock* manual = manual_clock();
    for (int i = 0; i < count && !quit_requested_; ++i) {
        if (manual) manual->Advance(frame_time);
        Frame();
    }
}

void Engine::RunSeconds(double seconds, double frame_time) {
    // Part frames round up; the small subtraction keeps a quotient such as 60.0000000001 from
    // costing a 61st frame.
    const int frames = static_cast<int>(std::ceil(seconds / frame_time - 1e-9));
    RunFrames(frames, frame_time);
}

}  // namespace engine
