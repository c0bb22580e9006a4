/*
 * Converts a run's starting data to and from a short typed code. Text packs the fields into 16
 * bytes, adds a 16-bit checksum and writes the bits as base 32 digits; Parse undoes this and
 * rejects bad input in stages, from prefix and length to checksum, build and launch values. The
 * byte offsets in the two functions must match, and changing the layout makes existing codes
 * unreadable.
 */
#include "game/run/replay_code.h"

#include <array>
#include <cctype>
#include <cstring>

#ifndef RIDEDUZU_VERSION
#define RIDEDUZU_VERSION "dev"
#endif

namespace game {

namespace {

// Crockford's base 32: no I, L, O or U, so a code read aloud or typed is hard to get wrong.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::string_view kPrefix = "RZ1";
constexpr std::size_t kPayload = 16;
constexpr std::size_t kBytes = kPayload + 2;
// Rounds up to whole digits: 18 bytes are 144 bits, and (144 + 4) / 5 gives 29 digits.
constexpr std::size_t kChars = (kBytes * 8 + 4) / 5;

// The 32-bit FNV-1a hash, relying on unsigned wrap-around. It catches typing mistakes and does not
// prove who made a code.
std::uint32_t Fnv(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

// Gives a digit's value from 0 to 31, or -1 if it is not in the alphabet. Case is ignored and
// look-alikes are mapped, so 'o' reads as 0 and 'l' as 1, while 'U' is refused.
int ValueOf(char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    for (int i = 0; i < 32; ++i) {
        if (kAlphabet[i] == c) return i;
    }
    return -1;
}

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v >> 16);
    Put16(p + 2, v);
}
std::uint32_t Get16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Get32(const std::uint8_t* p) { return (Get16(p) << 16) | Get16(p + 2); }

}  // namespace

std::uint16_t ReplayCode::BuildVersion() {
    const char* v = RIDEDUZU_VERSION;
    const std::uint32_t h = Fnv(reinterpret_cast<const std::uint8_t*>(v), std::strlen(v));
    // Folds the upper half into the lower so that all 32 bits affect the 16 that are kept.
    return static_cast<std::uint16_t>(h ^ (h >> 16));
}

std::string ReplayCode::Text() const {
    std::array<std::uint8_t, kBytes> b{};
    Put16(&b[0], version);
    // These four fields get one byte each, so they must lie in 0 to 255 to survive the trip;
    // launch_step below has 16 bits.
    b[2] = static_cast<std::uint8_t>(level);
    b[3] = static_cast<std::uint8_t>(pose);
    b[4] = static_cast<std::uint8_t>(vehicle);
    b[5] = static_cast<std::uint8_t>(hero);
    std::uint32_t gauge_bits = 0;
    // Copies the float's bits and not a rounded number, so the launch uses exactly the same gauge
    // value.
    std::memcpy(&gauge_bits, &gauge, sizeof gauge_bits);
    Put32(&b[6], gauge_bits);
    Put32(&b[10], seed);
    Put16(&b[14], static_cast<std::uint32_t>(launch_step));
    Put16(&b[16], Fnv(b.data(), kPayload) & 0xffff);

    std::string out(kPrefix);
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t written = 0;
    for (std::uint8_t byte : b) {
        acc = (acc << 8) | byte;
        bits += 8;
        // Emits digits from the top of the waiting bits. The first byte gives one digit and leaves
        // 3 bits; the second makes 11, giving two digits and leaving 1. Older bits remain in acc
        // but the mask drops them.
        while (bits >= 5) {
            if (written % 5 == 0) out += '-';
            out += kAlphabet[(acc >> (bits - 5)) & 31];
            bits -= 5;
            ++written;
        }
    }
    // After 28 digits, 4 of the 144 bits are left; they are shifted up by one, so the last digit
    // ends in a zero bit.
    if (bits > 0) {
        if (written % 5 == 0) out += '-';
        out += kAlphabet[(acc << (5 - bits)) & 31];
    }
    return out;
}

std::optional<ReplayCode> ReplayCode::Parse(std::string_view text, std::string& error) {
    std::string digits;
    for (char c : text) {
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
        digits += c;
    }
    if (digits.size() < kPrefix.size() ||
        !std::equal(kPrefix.begin(), kPrefix.end(), digits.begin(),
                    [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); })) {
        error = "not a replay code (it should start with RZ1-)";
        return std::nullopt;
    }
    digits.erase(0, kPrefix.size());
    if (digits.size() != kChars) {
        error = "a replay code has " + std::to_string(kChars) + " letters and digits after RZ1, this one " +
                std::to_string(digits.size());
        return std::nullopt;
    }
    std::array<std::uint8_t, kBytes> b{};
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t n = 0;
    for (char c : digits) {
        const int v = ValueOf(c);
        if (v < 0) {
            error = std::string("a replay code holds no '") + c + "'";
            return std::nullopt;
        }
        acc = (acc << 5) | static_cast<std::uint32_t>(v);
        bits += 5;
        if (bits >= 8 && n < kBytes) {
            b[n++] = static_cast<std::uint8_t>(acc >> (bits - 8));
            bits -= 8;
        }
    }
    // The 29 digits carry 145 bits, one more than the bytes need. Requiring that bit to be zero
    // stops two different last digits from standing for the same code.
    const bool padding_clear = (acc & ((1u << bits) - 1)) == 0;
    if (!padding_clear || Get16(&b[16]) != (Fnv(b.data(), kPayload) & 0xffff)) {
        error = "the replay code is mistyped (its checksum does not match)";
        return std::nullopt;
    }
    ReplayCode code;
    code.version = static_cast<std::uint16_t>(Get16(&b[0]));
    code.level = b[2];
    code.pose = b[3];
    code.vehicle = b[4];
    code.hero = b[5];
    const std::uint32_t gauge_bits = Get32(&b[6]);
    std::memcpy(&code.gauge, &gauge_bits, sizeof gauge_bits);
    code.seed = Get32(&b[10]);
    code.launch_step = static_cast<int>(Get16(&b[14]));
    // Compared after the checksum, so a typing mistake in the version digits is reported as a
    // mistype and not as a foreign build.
    if (code.version != BuildVersion()) {
        error = "the replay code comes from another version of the game and cannot be replayed here";
        return std::nullopt;
    }
    // Written as a negated range so that a NaN gauge, which fails both comparisons, is refused
    // too.
    if (!(code.gauge >= 0 && code.gauge <= 1) || code.pose > 7) {
        error = "the replay code holds a launch this game cannot make";
        return std::nullopt;
    }
    return code;
}

}  // namespace game
