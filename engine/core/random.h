#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

/// The game's one random source; seeded from --seed (tests use a fixed seed).
class Random {
public:
    static void Seed(std::uint32_t seed);
    /// Integer in [min, max_exclusive); returns min when the range is empty.
    static int Range(int min, int max_exclusive);
    /// Float in [min, max].
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    /// A point inside the unit circle.
    static Vec2 InsideUnitCircle();

private:
    static std::uint32_t Next();
};

}  // namespace engine
