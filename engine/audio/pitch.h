#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// Musical pitch helpers for recipes. Pitch names are a letter A..G, any number of '#'
/// (sharp) or 'b' (flat), and an octave: "C4" is middle C (MIDI 60), "A4" is 440 Hz (MIDI 69),
/// "F#3", "Bb2", "C-1" (MIDI 0).
struct Pitch {
    /// Octaves a pitch name may give ("C-1" to "G10").
    static constexpr int kMinOctave = -1;
    static constexpr int kMaxOctave = 10;
    /// The MIDI note number of a pitch name; nullopt when it is not one (or its octave is
    /// outside kMinOctave..kMaxOctave).
    static std::optional<int> ParseName(std::string_view name);
    /// Frequency in Hz of a (possibly fractional) MIDI note number, equal temperament.
    static double MidiToFrequency(double midi_note);
};

}  // namespace engine
