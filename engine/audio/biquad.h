#pragma once

namespace engine {

/// The response of a Biquad.
enum class FilterType { Lowpass, Highpass, Bandpass };

/// A second-order IIR filter (the audio-EQ-cookbook designs). The bandpass has 0 dB gain at
/// its centre. Coefficients may be changed between samples for sweeps; the state is kept.
class Biquad {
public:
    /// Sets the response. `cutoff_hz` is clamped to 10 Hz .. 0.49 × `sample_rate`; `q` > 0
    /// (0.707 is the flattest lowpass/highpass, larger values ring at the cutoff).
    void Set(FilterType type, double cutoff_hz, double q, double sample_rate);
    /// Filters one sample.
    float Process(float input);
    /// Clears the filter's memory (the coefficients stay).
    void Reset();

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace engine
