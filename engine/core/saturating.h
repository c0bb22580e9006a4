#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

/// Counters and balances read back from the saved game may hold any int a file was edited to;
/// arithmetic on them stops at the limits of int instead of overflowing.

/// `value` held to the range of int.
constexpr int ClampToInt(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

/// A float (a score) as an int, truncated toward zero like a cast, held to the range of int;
/// NaN counts as 0.
inline int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
inline int ClampToInt(float value) { return ClampToInt(static_cast<double>(value)); }

/// a + b without overflow.
constexpr int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

/// a × b without overflow.
constexpr int SaturatingMul(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b));
}

}  // namespace engine
