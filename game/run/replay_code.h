#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// What a run is built from, as a short text a player can pass on: the level, the launch pose,
/// the gauge, the vehicle, the hero, the random seed of the level, the number of physics steps
/// between the level appearing and the launch, and the build's version. The simulation is
/// deterministic (fixed step, seeded random), so the same code on the same build gives the
/// same run. The text is base 32 in groups of five, with a checksum.
struct ReplayCode {
    int level = 0;
    int pose = 0;
    float gauge = 0;
    int vehicle = 0;
    int hero = 0;
    std::uint32_t seed = 0;
    int launch_step = 0;
    std::uint16_t version = 0;

    /// This build's version number as codes carry it.
    static std::uint16_t BuildVersion();
    /// The code as text ("RZ1" and groups of five letters and digits).
    std::string Text() const;
    /// Reads a code; nullopt with `error` set to one line for a malformed code or one made by
    /// another build.
    static std::optional<ReplayCode> Parse(std::string_view text, std::string& error);

    bool operator==(const ReplayCode&) const = default;
};

}  // namespace game
