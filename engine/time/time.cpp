#include "engine/time/time.h"

#include <algorithm>

namespace engine {

Time::State Time::state_;

float Time::time() {
    return static_cast<float>(state_.in_fixed_step ? state_.fixed_time : state_.time);
}
float Time::delta_time() { return state_.in_fixed_step ? state_.fixed_delta_time : state_.delta_time; }
float Time::unscaled_time() { return static_cast<float>(state_.unscaled_time); }
float Time::unscaled_delta_time() { return state_.unscaled_delta_time; }
float Time::time_scale() { return state_.time_scale; }
void Time::set_time_scale(float scale) { state_.time_scale = std::max(0.0f, scale); }
float Time::fixed_delta_time() { return state_.fixed_delta_time; }
int Time::frame_count() { return state_.frame_count; }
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
    return state_.in_fixed_step ? state_.fixed_time : state_.time;
}

void Time::Reset() { state_ = State{}; }

}  // namespace engine
