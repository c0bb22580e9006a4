#include "engine/audio/noise_source.h"

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

NoiseSource::NoiseSource(std::uint64_t seed) : state_(seed) {}

float NoiseSource::White() {
    // The top 24 bits give every float step in [0, 1) exactly.
    const double unit = static_cast<double>(SplitMix64(state_) >> 40) / 16777216.0;
    return static_cast<float>(unit * 2.0 - 1.0);
}

float NoiseSource::Pink() {
    // Paul Kellet's refined filter bank: white noise through six one-pole filters whose sum
    // falls at 3 dB per octave within 0.05 dB over the audio band.
    const double white = White();
    double* b = pink_;
    b[0] = 0.99886 * b[0] + white * 0.0555179;
    b[1] = 0.99332 * b[1] + white * 0.0750759;
    b[2] = 0.96900 * b[2] + white * 0.1538520;
    b[3] = 0.86650 * b[3] + white * 0.3104856;
    b[4] = 0.55000 * b[4] + white * 0.5329522;
    b[5] = -0.7616 * b[5] - white * 0.0168980;
    const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
    b[6] = white * 0.115926;
    return static_cast<float>(pink * 0.11);
}

std::uint64_t NoiseSource::Mix(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t state = seed * 0x100000001B3ull + stream;
    return SplitMix64(state);
}

}  // namespace engine
