#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/sequence/sequence.h"
#include "engine/time/time.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;

enum class LoopType { Restart, Yoyo };

/// The state of one tween or delayed call, kept by the tween manager.
struct TweenState {
    Ref<Object> target;          // kill-by-target key; a dead target ends the tween silently
    bool has_target = false;
    float duration = 0;          // seconds per loop (speed when speed_based, until start)
    float delay = 0;
    Ease ease = Ease::Default;
    int loops = 1;               // -1: endless
    LoopType loop_type = LoopType::Restart;
    TimeKind clock = TimeKind::Game;
    bool relative = false;
    bool speed_based = false;
    bool paused = false;
    std::function<void()> on_complete;
    // Called once when the tween starts (after the delay) to capture its start value.
    std::function<void(TweenState&)> on_start;
    // Applies eased progress 0..1 (may leave 0..1 for eases that overshoot).
    std::function<void(float)> apply;
    double elapsed = 0;          // time since start, delay included
    int created_frame = 0;
    bool started = false;
    bool killed = false;
    bool completed = false;
};

/// A handle to a tween. Settings return the handle so they chain:
///   DOScale(main, Vec3(1), 0.2f).SetUpdate(TimeKind::Real).OnComplete([] { ... });
/// Settings take effect when the tween starts, which is never before the end of the frame in
/// which it was made. A handle to a tween that has ended reads inactive; calls on it do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    /// False once it ended, was killed, or its target died (it then stops silently).
    bool IsActive() const {
        return state_ && !state_->killed && !state_->completed &&
               !(state_->has_target && !state_->target);
    }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const { return IsActive() && !state_->paused; }
    /// Ends the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    TweenHandle& SetEase(Ease ease);
    /// `loops` = -1 for endless.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUpdate(TimeKind clock);
    /// The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    /// The duration given is a speed (units per second).
    TweenHandle& SetSpeedBased(bool speed_based = true);
    TweenHandle& SetTarget(Object* target);
    TweenHandle& OnComplete(std::function<void()> callback);

    /// Seconds since it started, delay included.
    float Elapsed() const { return state_ ? static_cast<float>(state_->elapsed) : 0; }
    float Duration() const { return state_ ? state_->duration : 0; }

    // `co_await handle` waits until the tween has ended (completed or killed).
    bool await_ready() const noexcept { return !IsActive(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<TweenState> state_;
};

/// Runs every tween and delayed call once per frame (after sequences, before LateUpdate).
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    static TweenManager* current();

    TweenHandle Add(std::shared_ptr<TweenState> state);
    void Update();
    /// Kills every tween whose target is `target`; with `complete`, they end at their end value.
    int Kill(const Object* target, bool complete = false);
    void KillAll();
    std::size_t active_count() const;

private:
    void Finish(TweenState& t, bool run_callback);
    std::vector<std::shared_ptr<TweenState>> tweens_;
    bool updating_ = false;
};

/// Tween of any value through a getter and a setter.
template <class T>
TweenHandle TweenTo(Object* target, std::function<T()> getter, std::function<void(const T&)> setter,
                    T end, float duration);

/// Calls `callback` once after `seconds` (real time unless told otherwise). With a target, the
/// call is dropped if the target dies first.
TweenHandle DelayedCall(float seconds, std::function<void()> callback,
                        TimeKind clock = TimeKind::Real, Object* target = nullptr);

// Transform tweens; the transform is the target.
TweenHandle DOMove(Transform* t, const Vec3& end, float duration);
TweenHandle DOLocalMove(Transform* t, const Vec3& end, float duration);
TweenHandle DOScale(Transform* t, const Vec3& end, float duration);
TweenHandle DOScale(Transform* t, float end, float duration);
TweenHandle DORotate(Transform* t, const Vec3& end_euler, float duration);
TweenHandle DOLocalRotate(Transform* t, const Vec3& end_euler, float duration);
/// A float through getter and setter.
TweenHandle DOFloat(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float end, float duration);
/// Kills the tweens of a target (DOKill).
int KillTweens(const Object* target, bool complete = false);

namespace detail {
inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 LerpValue(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 LerpValue(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Color LerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float Distance(float a, float b) { return b > a ? b - a : a - b; }
inline float Distance(const Vec2& a, const Vec2& b) { return glm::length(b - a); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }
inline float Distance(const Color& a, const Color& b) {
    return glm::length(Vec4(b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a));
}
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(const Vec2& a, const Vec2& b) { return a + b; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return a + b; }
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace detail

template <class T>
TweenHandle TweenTo(Object* target, std::function<T()> getter, std::function<void(const T&)> setter,
                    T end, float duration) {
    auto state = std::make_shared<TweenState>();
    state->duration = duration;
    if (target) {
        state->target = target;
        state->has_target = true;
    }
    auto values = std::make_shared<std::pair<T, T>>(T{}, end);
    state->on_start = [getter, values](TweenState& s) {
        values->first = getter();
        if (s.relative) values->second = detail::Add(values->first, values->second);
        if (s.speed_based) {
            const float speed = s.duration;
            s.duration = speed > 0 ? detail::Distance(values->first, values->second) / speed : 0;
        }
    };
    state->apply = [setter, values](float t) {
        setter(detail::LerpValue(values->first, values->second, t));
    };
    return TweenManager::current()->Add(std::move(state));
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LoopType, {"Restart", 0}, {"Yoyo", 1})
