#pragma once

namespace engine {

/// Which clock a timer follows: game time slows with the time scale (and stops at 0), real time
/// does not.
enum class TimeKind { Game, Real };

namespace detail {
/// The frame loop's clocks (see Time).
struct TimeState {
    double time = 0;
    double unscaled_time = 0;
    double fixed_time = 0;
    float delta_time = 0;
    float unscaled_delta_time = 0;
    float time_scale = 1;
    float fixed_delta_time = 0.02f;
    int frame_count = 0;
    bool in_fixed_step = false;
    double startup_real = 0;
    double real_now = 0;
};
}  // namespace detail

/// The frame's clocks, as the game reads them. Set by the frame loop.
class Time {
public:
    /// Game time in seconds since start (scaled). Inside FixedUpdate: the fixed-step time.
    static float time() {
        return static_cast<float>(state_.in_fixed_step ? state_.fixed_time : state_.time);
    }
    /// Scaled length of this frame in seconds; inside FixedUpdate the fixed step.
    static float delta_time() {
        return state_.in_fixed_step ? state_.fixed_delta_time : state_.delta_time;
    }
    /// Real seconds since start, unaffected by the time scale.
    static float unscaled_time() { return static_cast<float>(state_.unscaled_time); }
    /// Real length of this frame in seconds (capped at 1/3 s).
    static float unscaled_delta_time() { return state_.unscaled_delta_time; }
    /// Global time scale: 1 normal, 0 paused.
    static float time_scale() { return state_.time_scale; }
    static void set_time_scale(float scale);
    /// Length of a physics step in game seconds: 0.02.
    static float fixed_delta_time() { return state_.fixed_delta_time; }
    /// Frames since start.
    static int frame_count() { return state_.frame_count; }
    /// Real seconds since the game started (the engine's real-time-since-startup).
    static float realtime_since_startup();
    /// True while FixedUpdate and the physics step run.
    static bool in_fixed_step();

    /// Clock value for a kind: `time()` for Game, `unscaled_time()` for Real.
    static float Now(TimeKind kind);
    /// This frame's length for a kind.
    static float Delta(TimeKind kind);
    /// Clock value for a kind in double precision, for timers that must not drift.
    static double PreciseNow(TimeKind kind);

    /// Back to a fresh start (all zero, scale 1).
    static void Reset();

private:
    friend class Engine;

    using State = detail::TimeState;
    static inline State state_;
};

}  // namespace engine
