/*
 * Advances tweens on the frame's clocks. A factory's tween is a shared TweenState listed in the
 * current TweenManager, and the caller's TweenHandle points at the same state, so settings made
 * after the tween was added still take effect. Update turns elapsed time into progress within a
 * loop, eases it and passes it to apply. A tween ends by being flagged killed or completed, and
 * Update erases flagged entries only after its pass, so callbacks may add or kill tweens
 * meanwhile.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

namespace {
TweenManager* current_manager = nullptr;
// Frame times are sums of binary fractions; a tween that should end exactly on a frame must not
// slip to the next one by a rounding error.
constexpr double kTimeEpsilon = 1e-6;

// Runs a tween's getter or setter; one that throws ends its tween (logged) instead of
// escaping the frame loop. False when it threw.
template <class Fn>
bool RunStep(TweenState& t, const char* what, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error("tween {} failed: {}", what, e.what());
    } catch (...) {
        Log::Error("tween {} failed: unknown error", what);
    }
    // Killed rather than completed, so OnComplete does not run after a failure.
    t.killed = true;
    return false;
}
}  // namespace

// ---------------------------------------------------------------- handle

void TweenHandle::Kill(bool complete) {
    if (!IsActive()) {
        // A dead target's tween stops silently: no end value written, no OnComplete.
        if (state_ && !state_->completed) state_->killed = true;
        return;
    }
    if (complete) {
        TweenState& t = *state_;
        // Completing a tween that is still in its delay runs on_start first, keeping the order
        // Update uses: on_start, then apply.
        if (!t.started) {
            t.started = true;
            if (t.on_start && !RunStep(t, "start", [&] { t.on_start(t); })) return;
        }
        if (t.apply) {
            // A yoyo tween with an even number of loops finishes where it began: 2 loops run from
            // 0 to 1 and back to 0. An odd count, or an endless tween, is left at progress 1.
            const bool ends_at_start =
                t.loop_type == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
            const float end = Evaluate(t.ease, ends_at_start ? 0.0f : 1.0f);
            if (!RunStep(t, "update", [&] { t.apply(end); })) return;
        }
        // Set before the callback runs, so a KillTweens on the same target from inside it skips
        // this tween instead of completing it twice.
        state_->completed = true;
        if (state_->on_complete) {
            // The local copy keeps the running function alive if the callback sets a new
            // OnComplete on this tween.
            auto callback = state_->on_complete;
            World::Guard(nullptr, "tween OnComplete", callback);
        }
    } else {
        state_->killed = true;
    }
}

void TweenHandle::Pause() {
    if (IsActive()) state_->paused = true;
}
void TweenHandle::Play() {
    if (IsActive()) state_->paused = false;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (state_) {
        // Zero would make the total length 0 and end the tween at its first active update, so it
        // counts as one loop. Negative values mean endless.
        state_->loops = loops == 0 ? 1 : loops;
        state_->loop_type = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (state_) state_->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(TimeKind clock) {
    if (state_) state_->clock = clock;
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (state_) state_->relative = relative;
    return *this;
}
TweenHandle& TweenHandle::SetSpeedBased(bool speed_based) {
    if (state_) state_->speed_based = speed_based;
    return *this;
}
TweenHandle& TweenHandle::SetTarget(Object* target) {
    if (state_) {
        state_->target = target;
        // Remembered apart from the reference, so that Update can tell a tween whose target has
        // died, which it kills, from one that never had a target.
        state_->has_target = target != nullptr;
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (state_) state_->on_complete = std::move(callback);
    return *this;
}

void TweenHandle::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    auto state = state_;
    // The predicate owns a share of the state and is moved into the promise, so neither this
    // handle nor the local wait has to outlive the call. A killed tween ends the wait just as a
    // completed one does.
    WaitUntil wait([state] { return !state || state->killed || state->completed; });
    wait.await_suspend(h);
}

// ---------------------------------------------------------------- manager

TweenManager::TweenManager() { current_manager = this; }
TweenManager::~TweenManager() {
    if (current_manager == this) current_manager = nullptr;
}
TweenManager* TweenManager::current() { return current_manager; }

TweenHandle TweenManager::Add(std::shared_ptr<TweenState> state) {
    // Update adds no time in this frame, since the frame's delta covers time before the tween
    // existed; counting it would make the tween jump ahead.
    state->created_frame = Time::frame_count();
    tweens_.push_back(state);
    return TweenHandle(std::move(state));
}

void TweenManager::Finish(TweenState& t, bool run_callback) {
    t.completed = true;
    if (run_callback && t.on_complete) {
        // Moved out, not copied: a finished tween never runs again, and a copy of a capturing
        // callback would allocate. Held here, it survives the callback killing its own tween.
        auto callback = std::move(t.on_complete);
        t.on_complete = nullptr;
        World::Guard(nullptr, "tween OnComplete", callback);
    }
}

void TweenManager::Update() {
    updating_ = true;
    const int frame = Time::frame_count();
    // Tweens added while updating (a completion starting the next tween) run in this pass too.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // A copy of the pointer, because a callback may add tweens and reallocate the vector,
        // leaving a reference into it dangling.
        std::shared_ptr<TweenState> t = tweens_[i];
        if (t->killed || t->completed) continue;
        if (t->has_target && !t->target) {
            t->killed = true;
            continue;
        }
        if (t->paused) continue;
        if (t->created_frame != frame) t->elapsed += Time::Delta(t->clock);
        if (!t->started) {
            if (t->elapsed + kTimeEpsilon < t->delay) continue;
            t->started = true;
            if (t->on_start && !RunStep(*t, "start", [&] { t->on_start(*t); })) continue;
            // on_start may itself have ended the tween through a handle or KillTweens.
            if (t->killed || t->completed) continue;
        }
        // Time past the delay is carried into the motion: a delay of 0.5 and elapsed 0.52 give
        // 0.02. The lower bound covers a start that the tolerance let through slightly early.
        const double active = std::max(0.0, t->elapsed - t->delay);
        const double duration = t->duration;
        const bool endless = t->loops < 0;
        const double total = endless ? std::numeric_limits<double>::infinity() : duration * t->loops;
        // The duration test also keeps zero out of the divisions below. A tween of zero duration
        // ends here once its delay is over, even if it is endless.
        if (duration <= 0 || active + kTimeEpsilon >= total) {
            if (t->apply) {
                const bool ends_at_start =
                    t->loop_type == LoopType::Yoyo && t->loops > 0 && t->loops % 2 == 0;
                const float end = Evaluate(t->ease, ends_at_start ? 0.0f : 1.0f);
                if (!RunStep(*t, "update", [&] { t->apply(end); })) continue;
            }
            Finish(*t, true);
            continue;
        }
        // With duration 0.5 and active 1.2, loop is 2 and local 0.4. At active 0.4999999 the
        // tolerance already counts loop 1, which makes local slightly negative, so it is raised to
        // 0.
        double loop = std::floor((active + kTimeEpsilon) / duration);
        double local = (active - loop * duration) / duration;
        if (local < 0) local = 0;
        // Odd loops run backwards: a local of 0.25 in loop 1 becomes 0.75. Mirroring before the
        // ease makes the return retrace the same curve.
        if (t->loop_type == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) local = 1 - local;
        if (t->apply) {
            const float eased = Evaluate(t->ease, static_cast<float>(local));
            RunStep(*t, "update", [&] { t->apply(eased); });
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->killed || t->completed; });
}

int TweenManager::Kill(const Object* target, bool complete) {
    // Null is no target: it would match every tween whose target has died.
    if (!target) return 0;
    int count = 0;
    // The size is read anew on each turn because completing a tween runs its OnComplete, which may
    // add more; those with the same target are ended too. Entries are only flagged here and erased
    // by the next Update.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];
        if (t->killed || t->completed || !t->has_target || t->target.get() != target) continue;
        TweenHandle(t).Kill(complete);
        ++count;
    }
    return count;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) t->killed = true;
    // During an Update the entries stay in place, flagged, and its final sweep drops them.
    if (!updating_) tweens_.clear();
}

std::size_t TweenManager::active_count() const {
    std::size_t n = 0;
    for (const auto& t : tweens_) n += (!t->killed && !t->completed) ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- factories

TweenHandle DelayedCall(float seconds, std::function<void()> callback, TimeKind clock, Object* target) {
    // A delayed call is a tween of zero duration without apply, so Update finishes it as soon as
    // the delay is over, and finishing runs the callback. If a given target dies first, the
    // callback does not run.
    auto state = std::make_shared<TweenState>();
    state->delay = seconds;
    state->duration = 0;
    state->clock = clock;
    state->on_complete = std::move(callback);
    if (target) {
        state->target = target;
        state->has_target = true;
    }
    return TweenManager::current()->Add(std::move(state));
}

TweenHandle DOMove(Transform* t, const Vec3& end, float duration) {
    return TweenTo<Vec3>(t, [t] { return t->position(); }, [t](const Vec3& v) { t->set_position(v); },
                         end, duration);
}
TweenHandle DOLocalMove(Transform* t, const Vec3& end, float duration) {
    return TweenTo<Vec3>(t, [t] { return t->local_position(); },
                         [t](const Vec3& v) { t->set_local_position(v); }, end, duration);
}
TweenHandle DOScale(Transform* t, const Vec3& end, float duration) {
    return TweenTo<Vec3>(t, [t] { return t->local_scale(); }, [t](const Vec3& v) { t->set_local_scale(v); },
                         end, duration);
}
TweenHandle DOScale(Transform* t, float end, float duration) { return DOScale(t, Vec3(end), duration); }
TweenHandle DORotate(Transform* t, const Vec3& end, float duration) {
    return TweenTo<Vec3>(t, [t] { return t->euler_angles(); },
                         [t](const Vec3& v) { t->set_euler_angles(v); }, end, duration);
}
TweenHandle DOLocalRotate(Transform* t, const Vec3& end, float duration) {
    return TweenTo<Vec3>(t, [t] { return t->local_euler_angles(); },
                         [t](const Vec3& v) { t->set_local_euler_angles(v); }, end, duration);
}
TweenHandle DOFloat(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float end, float duration) {
    return TweenTo<float>(target, std::move(getter), [setter](const float& v) { setter(v); }, end,
                          duration);
}

int KillTweens(const Object* target, bool complete) {
    TweenManager* manager = TweenManager::current();
    // Without a manager there is nothing to kill, so the call is allowed and returns 0.
    return manager ? manager->Kill(target, complete) : 0;
}

}  // namespace engine
