/*
 * Set computes normalised second-order coefficients, and Process runs samples through them one at
 * a time, with z1_ and z2_ carrying the history between calls. Set leaves that history alone and
 * Reset clears nothing else.
 */
#include "engine/audio/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Biquad::Set(FilterType type, double cutoff_hz, double q, double sample_rate) {
    const double cutoff = std::clamp(cutoff_hz, 10.0, 0.49 * sample_rate);
    const double w0 = 2.0 * std::numbers::pi * cutoff / sample_rate;
    const double cos_w0 = std::cos(w0);
    // The floor of 0.01 keeps a zero or negative q from dividing by zero or flipping alpha's sign.
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.01));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
        case FilterType::Lowpass:
            b1 = 1.0 - cos_w0;
            b0 = b2 = b1 / 2.0;
            break;
        case FilterType::Highpass:
            b1 = -(1.0 + cos_w0);
            b0 = b2 = -b1 / 2.0;
            break;
        case FilterType::Bandpass:
            b0 = alpha;
            b2 = -alpha;
            break;
    }
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cos_w0 / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float input) {
    // Transposed direct form II: two state values, well behaved while coefficients sweep.
    const double x = input;
    const double y = b0_ * x + z1_;
    // This must run before z2_ is updated, because it needs the previous sample's z2_.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

void Biquad::Reset() {
    z1_ = z2_ = 0;
}

}  // namespace engine
