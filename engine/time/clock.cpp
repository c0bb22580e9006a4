/*
 * Reports the seconds since construction from the steady clock, which never runs backwards.
 */
#include "engine/time/clock.h"

namespace engine {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace engine
