#pragma once

namespace engine {

/// The periodic shapes an Oscillator makes.
enum class Waveform { Sine, Square, Saw, Triangle };

/// A phase-accumulating oscillator whose frequency may change every sample (sweeps). Square
/// and saw edges are smoothed with PolyBLEP so that high notes do not alias into noise.
class Oscillator {
public:
    /// `duty` is the square wave's high fraction of a period (0..1); other shapes ignore it.
    explicit Oscillator(Waveform waveform, double duty = 0.5);
    /// The next sample at `frequency_hz`, then advances one sample period. Every shape
    /// averages 0 over a period and spans about -1..1 (a narrow square, re-centred, up to 1.5).
    float Next(double frequency_hz, double sample_rate);

private:
    Waveform waveform_;
    double duty_;
    double phase_ = 0;  // 0..1 of a period
};

}  // namespace engine
