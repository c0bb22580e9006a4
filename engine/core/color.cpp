/*
 * Converts colours between float channels and hex text, and blends them.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    // Reads the two digits at `i` and returns -1 if either is not hex, which fails the whole
    // parse. "#ff8000" gives 255, 128, 0 and, having no alpha digits, alpha 255.
    auto hex = [&](size_t i) -> int {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    };
    const int r = hex(1), g = hex(3), b = hex(5);
    const int a = text.size() == 9 ? hex(7) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
    return FromBytes(r, g, b, a);
}

std::string Color::ToHex() const {
    // Clamping first keeps each channel to two digits; 0.5 becomes 127.5, rounds to 128 and prints
    // as "80". Alpha is written even when opaque, so the text has the nine characters that Parse
    // accepts.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b), byte(a));
}

Color LerpColor(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
