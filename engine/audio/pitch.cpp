#include "engine/audio/pitch.h"

#include <charconv>
#include <cmath>

namespace engine {

std::optional<int> Pitch::ParseName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Semitones above C of each letter A..G.
    static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};
    const char letter = name[0];
    const char upper =
        letter >= 'a' && letter <= 'g' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper < 'A' || upper > 'G') return std::nullopt;
    int semitone = kLetterSemitones[upper - 'A'];
    std::size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) {
        semitone += name[i] == '#' ? 1 : -1;
    }
    int octave = 0;
    const char* first = name.data() + i;
    const char* last = name.data() + name.size();
    if (first == last) return std::nullopt;
    const auto [end, error] = std::from_chars(first, last, octave);
    if (error != std::errc() || end != last) return std::nullopt;
    // Octaves -1 to 10 span MIDI's notes and more; past them the sum would overflow an int.
    if (octave < kMinOctave || octave > kMaxOctave) return std::nullopt;
    return (octave + 1) * 12 + semitone;
}

double Pitch::MidiToFrequency(double midi_note) {
    return 440.0 * std::pow(2.0, (midi_note - 69.0) / 12.0);
}

}  // namespace engine
