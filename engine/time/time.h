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
    bool paused = false;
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
    /// Global time scale in effect: 1 normal, 0 while paused whatever was set.
    static float time_scale() { return state_.paused ? 0.0f : state_.time_scale; }
    /// Sets the scale; while paused it is kept and takes effect when the pause ends.
    static void set_time_scale(float scale);
    /// The scale set last, which applies whenever the game is not paused (eases read it).
    static float unpaused_time_scale() { return state_.time_scale; }
    /// A pause holds game time still (scale 0) over every change of the scale; ending it
    /// brings back the scale set last.
    static void set_paused(bool paused) { state_.paused = paused; }
    static bool paused() { return state_.paused; }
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
