#pragma once

#include <chrono>

namespace engine {

/// The source of real time. The desktop uses the system clock; tests and headless runs use a
/// manual clock, so that every run is deterministic and takes no wall time.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since some fixed start.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

/// Real time that moves only when told. The headless frame loop advances it by one frame
/// (1/60 s) before every frame.
class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

}  // namespace engine
