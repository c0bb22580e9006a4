#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/time/time.h"

namespace engine {

class Component;
class TweenHandle;

/// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { None, Frame, Seconds, Until, Child };
    Kind kind = Kind::None;
    TimeKind clock = TimeKind::Game;
    double until = 0;           // Seconds: resume once the clock reaches this
    int frame = 0;              // the frame in which it suspended; never resumed in that frame
    std::function<bool()> predicate;  // Until
};

/// Shared between a running sequence and its handles.
struct SequenceState {
    bool done = false;
    bool stop_requested = false;
};

/// A timed sequence: a C++20 coroutine owned by a component and resumed only by the frame loop
/// (after Update). Write it as a member returning Sequence and start it with
/// Component::StartSequence; inside, `co_await` one of the waits below.
class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        std::unique_ptr<Sequence> child;  // a nested sequence being awaited
        std::shared_ptr<SequenceState> state = std::make_shared<SequenceState>();

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Runs the sequence (and any nested one it awaits) as far as its waits allow in this frame.
    /// Returns true when it has finished.
    bool Step();
    std::shared_ptr<SequenceState> state() const { return handle_ ? handle_.promise().state : nullptr; }

    // Awaiting another sequence runs it as a nested step; the outer one continues when it ends.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> outer);
    void await_resume() const noexcept {}

private:
    bool Ready();
    Handle handle_;
};

/// Refers to a running sequence; `Stop` ends it (it is never resumed again).
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> state) : state_(std::move(state)) {}
    /// True while the sequence has neither finished nor been stopped.
    bool running() const { return state_ && !state_->done && !state_->stop_requested; }
    explicit operator bool() const { return running(); }
    void Stop() {
        if (state_) state_->stop_requested = true;
    }
    bool Is(const SequenceHandle& other) const { return state_ == other.state_; }

private:
    std::shared_ptr<SequenceState> state_;
};

namespace detail {
void SetWait(SequenceWait& wait, SequenceWait::Kind kind);
}

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
        detail::SetWait(h.promise().wait, SequenceWait::Kind::Frame);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (stretched by slow motion, frozen at time scale 0) or of real
/// time. Always at least until the next frame.
struct WaitSeconds {
    explicit WaitSeconds(float seconds, TimeKind clock = TimeKind::Game)
        : seconds(seconds), clock(clock) {}
    float seconds;
    TimeKind clock;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time.
inline WaitSeconds WaitRealSeconds(float seconds) { return WaitSeconds(seconds, TimeKind::Real); }

/// Waits until `predicate` holds (checked once per frame, first in the next frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};

template <class P>
bool Sequence::await_suspend(std::coroutine_handle<P> outer) {
    auto& promise = outer.promise();
    promise.child = std::make_unique<Sequence>(std::move(*this));
    // The nested sequence starts at once, as its first step would when started on its own; if
    // it ends at once, the outer one goes on without waiting.
    if (promise.child->Step()) {
        promise.child.reset();
        return false;
    }
    promise.wait.kind = SequenceWait::Kind::Child;
    return true;
}

}  // namespace engine
