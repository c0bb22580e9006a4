#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// RGBA colour, four floats from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 8-bit channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Parses "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> Parse(std::string_view text);
    std::string ToHex() const;

    friend bool operator==(const Color&, const Color&) = default;
};

/// Channel-wise interpolation, t clamped to 0..1.
Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace engine
