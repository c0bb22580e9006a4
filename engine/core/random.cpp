#include "engine/core/random.h"

#include <cmath>

#include "engine/core/statics.h"

namespace engine {

namespace {
// The standard distributions differ between library implementations; the raw mt19937 sequence
// does not, so ranges are mapped by hand.
std::mt19937 generator(12345);
}  // namespace

void Random::Seed(std::uint32_t seed) { generator.seed(seed); }

std::uint32_t Random::Next() { return static_cast<std::uint32_t>(generator()); }

int Random::Range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) -
                                                          static_cast<std::int64_t>(min));
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

float Random::Value() { return static_cast<float>(Next() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 Random::InsideUnitCircle() {
    const float angle = Value() * 6.2831853f;
    const float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine
