#pragma once

#include <cstdint>

namespace engine {

/// Seeded noise for the synthesiser: the same seed always gives the same samples, on every
/// platform (a splitmix64 stream, not std:: distributions, whose output is not portable).
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed);
    /// White noise, uniform in -1..1.
    float White();
    /// Pink noise (−3 dB per octave), roughly within -1..1.
    float Pink();

    /// Mixes a seed with a stream number, so that layers of one clip get unrelated noise.
    static std::uint64_t Mix(std::uint64_t seed, std::uint64_t stream);

private:
    std::uint64_t state_;
    double pink_[7] = {};
};

}  // namespace engine
