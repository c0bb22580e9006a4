#include "engine/audio/oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Band-limited step correction around a discontinuity at phase 0 (t and dt in periods).
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, double duty)
    : waveform_(waveform), duty_(std::clamp(duty, 0.01, 0.99)) {}

float Oscillator::Next(double frequency_hz, double sample_rate) {
    const double dt = std::clamp(frequency_hz / sample_rate, 0.0, 0.5);
    const double t = phase_;
    double value = 0;
    switch (waveform_) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Waveform::Square: {
            value = t < duty_ ? 1.0 : -1.0;
            value += PolyBlep(t, dt);
            double falling = t - duty_;
            if (falling < 0) falling += 1.0;
            value -= PolyBlep(falling, dt);
            // A narrow pulse averages away from zero; without this, every note would thump.
            value -= 2.0 * duty_ - 1.0;
            break;
        }
        case Waveform::Saw:
            value = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Waveform::Triangle:
            // Starts at 0 rising, like the sine, so a layer never opens on a jump.
            value = t < 0.25 ? 4.0 * t : t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0;
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
}

}  // namespace engine
