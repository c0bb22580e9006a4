/*
 * Runs a coroutine in steps. Each awaiter records in the promise what the body is suspended on,
 * and Step resumes the body only once Ready finds that wait over. A nested sequence lives in its
 * parent's promise and is stepped through it, so only the outermost one needs calls from outside.
 * Handles learn of the end through the shared SequenceState.
 */
#include "engine/sequence/sequence.h"

#include <exception>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

namespace {
// Frame times are sums of binary fractions; a wait that should end exactly on a frame must not
// slip to the next one by a rounding error.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// The exception stops here instead of leaving resume(). The coroutine then reaches its final
// suspend, so a parent awaiting it continues as after a normal end.
void Sequence::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("sequence stopped by an error: {}", e.what());
    } catch (...) {
        Log::Error("sequence stopped by an unknown error");
    }
    state->done = true;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool Sequence::Ready() {
    auto& promise = handle_.promise();
    auto& wait = promise.wait;
    const int frame = Time::frame_count();
    switch (wait.kind) {
        case SequenceWait::Kind::None:
            return true;
        case SequenceWait::Kind::Frame:
            return frame > wait.frame;
        case SequenceWait::Kind::Seconds:
            // With until at 1.5 and the clock at 1.4999999, the tolerance ends the wait in this
            // frame rather than the next.
            return frame > wait.frame && Time::PreciseNow(wait.clock) + kTimeEpsilon >= wait.until;
        case SequenceWait::Kind::Until:
            return frame > wait.frame && wait.predicate();
        case SequenceWait::Kind::Child:
            // When the child ends in this step, the outer body resumes in the same frame.
            if (!promise.child || promise.child->Step()) {
                promise.child.reset();
                return true;
            }
            return false;
    }
    return false;
}

bool Sequence::Step() {
    if (!handle_ || handle_.done()) return true;
    auto& promise = handle_.promise();
    auto state = promise.state;
    if (state->done || state->stop_requested) return true;
    if (!Ready()) return false;
    // Cleared before resuming, because the body writes its next wait during resume() and a later
    // reset would erase it.
    promise.wait = SequenceWait{};
    handle_.resume();
    if (handle_.done() || state->done) {
        state->done = true;
        return true;
    }
    return state->stop_requested;
}

namespace detail {
void SetWait(SequenceWait& wait, SequenceWait::Kind kind) {
    wait = SequenceWait{};
    wait.kind = kind;
    wait.frame = Time::frame_count();
}
}  // namespace detail

void WaitSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    auto& wait = h.promise().wait;
    detail::SetWait(wait, SequenceWait::Kind::Seconds);
    wait.clock = clock;
    // The deadline is absolute: 0.5 s awaited at clock 2.0 gives 2.5.
    wait.until = Time::PreciseNow(clock) + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    auto& wait = h.promise().wait;
    detail::SetWait(wait, SequenceWait::Kind::Until);
    wait.predicate = std::move(predicate);
}

}  // namespace engine
