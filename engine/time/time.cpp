/*
 * Answers clock queries from one static state, choosing between game and real time by TimeKind.
 */
#include "engine/time/time.h"

#include <algorithm>

namespace engine {

void Time::set_time_scale(float scale) { state_.time_scale = std::max(0.0f, scale); }
float Time::realtime_since_startup() {
    return static_cast<float>(state_.real_now - state_.startup_real);
}
bool Time::in_fixed_step() { return state_.in_fixed_step; }

float Time::Now(TimeKind kind) { return kind == TimeKind::Game ? time() : unscaled_time(); }
float Time::Delta(TimeKind kind) {
    return kind == TimeKind::Game ? delta_time() : unscaled_delta_time();
}

double Time::PreciseNow(TimeKind kind) {
    if (kind == TimeKind::Real) return state_.unscaled_time;
    // Picks the same clock as time() but skips the cast to float, whose steps near 20000 s are
    // already about 0.002 s.
    return state_.in_fixed_step ? state_.fixed_time : state_.time;
}

void Time::Reset() { state_ = State{}; }

}  // namespace engine
