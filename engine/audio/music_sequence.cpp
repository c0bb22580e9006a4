/*
 * Expands a JSON music sequence into a flat list of synth layers timed in seconds. Read checks the
 * top-level fields first and stops there if one is bad, because tempo and bars define the Grid on
 * which tracks are placed. Each track then goes to ReadNotes or ReadPattern, which append stamped
 * copies of the track's instrument layers to the same output vector. Errors are collected in a
 * shared AssetErrors so that one pass can report several, and a message count taken at entry
 * decides whether a result is returned.
 */
#include "engine/audio/music_sequence.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/pitch.h"
#include "engine/audio/recipe_reader.h"

namespace engine {

namespace {

// The timing shared by all tracks. At tempo 120 with 4 bars of 4 beats, a beat lasts 0.5 seconds
// and there are 16 beats, which makes 8 seconds.
struct Grid {
    double beat_seconds = 0.5;
    double total_beats = 16;
};

std::string Indexed(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// True when `part` fits a whole number of times into `whole` (both in beats or steps).
bool Divides(double part, double whole) {
    // The tolerance absorbs rounding in fractional beats. 4 into 16 gives 4 and passes; 1.5 into
    // 16 gives 10.67 and fails.
    const double count = whole / part;
    return part > 0 && std::abs(count - std::round(count)) < 1e-6;
}

// An instrument is one layer template or a list of them; tracks may name one of the
// sequence's "instruments" instead of writing it out.
std::vector<SynthLayer> ReadInstrument(const nlohmann::json& json, const std::string& path,
                                       SynthLayer::Role role, AssetErrors& errors) {
    std::vector<SynthLayer> layers;
    if (json.is_array()) {
        if (json.empty()) errors.AddField(path, "expected at least one layer");
        // A layer that cannot be read is left out and the loop goes on, so later layers are
        // checked too.
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (auto layer = SynthLayer::Read(json[i], Indexed(path, i), role, errors)) {
                layers.push_back(*layer);
            }
        }
    } else if (auto layer = SynthLayer::Read(json, path, role, errors)) {
        layers.push_back(*layer);
    }
    return layers;
}

// Returns a frequency in Hz. Numbers may be fractional, so 60.5 lies halfway between C4 and C#4.
// The 0 to 127 limit applies to numbers only; a name can go past it, as "C10" is note 132.
std::optional<double> ReadNotePitch(const nlohmann::json& value, const std::string& path,
                                    AssetErrors& errors) {
    if (value.is_number()) {
        const double midi = value.get<double>();
        if (midi < 0 || midi > 127) {
            errors.AddField(path, "a MIDI note must be between 0 and 127");
            return std::nullopt;
        }
        return Pitch::MidiToFrequency(midi);
    }
    if (value.is_string()) {
        if (const auto midi = Pitch::ParseName(value.get<std::string>())) {
            return Pitch::MidiToFrequency(*midi);
        }
        errors.AddField(path, "'" + value.get<std::string>() +
                                  "' is not a pitch name (like \"C4\" or \"Bb3\")");
        return std::nullopt;
    }
    errors.AddField(path, "expected a pitch name or a MIDI note number");
    return std::nullopt;
}

// One parsed note: freqs holds a frequency in Hz for each chord tone, beat and length are in
// beats, and velocity is a factor on the gain.
struct Note {
    std::vector<double> freqs;
    double beat = 0, length = 1, velocity = 1;
};

// A note is [pitch, beat, length] with an optional fourth velocity, or an object with
// "pitch", "beat", "length" and "velocity"; a pitch may be a list (a chord).
std::optional<Note> ReadNote(const nlohmann::json& json, const std::string& path,
                             AssetErrors& errors) {
    // Comparing against the count at entry makes this note fail only for its own errors, not for
    // those of earlier notes.
    const std::size_t errors_before = errors.messages().size();
    const nlohmann::json* pitch = nullptr;
    // The array form is rewritten as an object so that both forms pass the same field checks:
    // ["C4", 2, 1] becomes beat 2 and length 1.
    nlohmann::json fields = nlohmann::json::object();
    if (json.is_array()) {
        if (json.size() < 3 || json.size() > 4) {
            errors.AddField(path,
                            "expected [pitch, beat, length] or [pitch, beat, length, velocity]");
            return std::nullopt;
        }
        pitch = &json[0];
        fields["beat"] = json[1];
        fields["length"] = json[2];
        if (json.size() == 4) fields["velocity"] = json[3];
    } else if (json.is_object()) {
        fields = json;
        const auto it = json.find("pitch");
        if (it == json.end()) {
            errors.AddField(path + ".pitch", "missing");
            return std::nullopt;
        }
        pitch = &*it;
        // The pitch is parsed separately, and if it stayed in the copy, Finish would report it as
        // an unknown field. Erasing it here does not affect the pointer, which refers to the
        // original json.
        fields.erase("pitch");
    } else {
        errors.AddField(path, "expected a note: [pitch, beat, length]");
        return std::nullopt;
    }
    Note note;
    if (pitch->is_array()) {
        for (std::size_t i = 0; i < pitch->size(); ++i) {
            if (auto hz = ReadNotePitch((*pitch)[i], Indexed(path + ".pitch", i), errors)) {
                note.freqs.push_back(*hz);
            }
        }
        if (pitch->empty()) errors.AddField(path + ".pitch", "an empty chord");
    } else if (auto hz = ReadNotePitch(*pitch, path + ".pitch", errors)) {
        note.freqs.push_back(*hz);
    }
    RecipeReader reader(fields, path, errors);
    // The fallbacks 0 and 1 only let the checks carry on; a missing or bad field has added an
    // error, so the note is dropped below.
    note.beat = reader.RequiredNumber("beat", RecipeReader::kNonNegative).value_or(0);
    note.length = reader.RequiredNumber("length", RecipeReader::kPositive).value_or(1);
    note.velocity = reader.Number("velocity", 1, RecipeReader::kNonNegative);
    reader.Finish();
    if (errors.messages().size() != errors_before) return std::nullopt;
    return note;
}

// Places each note once per repeat of the track's loop. Read calls this only when the track has
// "notes", so the pointer from Get is not null.
void ReadNotes(RecipeReader& reader, const std::vector<SynthLayer>& instrument, double gain,
               const Grid& grid, std::vector<SynthLayer>& out) {
    const nlohmann::json* notes = reader.Get("notes");
    // Asking through Get also marks the key as read, so Finish does not report it a second time as
    // unknown.
    if (reader.Get("steps_per_beat")) reader.Error("steps_per_beat", "only patterns have steps");
    const double loop_beats =
        reader.Number("loop_beats", grid.total_beats, RecipeReader::kPositive);
    if (reader.Has("loop_beats") && !Divides(loop_beats, grid.total_beats)) {
        reader.Error("loop_beats", "must divide the sequence's " +
                                       std::to_string(static_cast<int>(grid.total_beats)) +
                                       " beats, or the loop would not repeat seamlessly");
        return;
    }
    if (!notes->is_array()) {
        reader.Error("notes", "expected a list of notes");
        return;
    }
    // With 16 total beats and a loop of 4 there are 4 repeats, so a note at beat 1 sounds at beats
    // 1, 5, 9 and 13.
    const int repeats = static_cast<int>(std::round(grid.total_beats / loop_beats));
    for (std::size_t n = 0; n < notes->size(); ++n) {
        const auto path = Indexed(reader.PathOf("notes"), n);
        const auto note = ReadNote((*notes)[n], path, reader.errors());
        if (!note) continue;
        // Only the start has to lie inside the loop; a note's length may carry it past the loop's
        // end.
        if (note->beat >= loop_beats) {
            reader.errors().AddField(path, "starts at beat " + fmt::format("{}", note->beat) +
                                               ", after the track's loop of " +
                                               fmt::format("{}", loop_beats) + " beats");
            continue;
        }
        for (int r = 0; r < repeats; ++r) {
            for (const SynthLayer& layer_template : instrument) {
                SynthLayer layer = layer_template;
                layer.freqs = note->freqs;
                // Start and length replace whatever the template held, while gain is multiplied
                // into the template's own. At 0.5 seconds per beat, beat 1 in the third repeat of
                // a 4-beat loop starts at (1 + 8) * 0.5 = 4.5 seconds.
                layer.start = (note->beat + r * loop_beats) * grid.beat_seconds;
                layer.length = note->length * grid.beat_seconds;
                layer.gain *= gain * note->velocity;
                out.push_back(std::move(layer));
            }
        }
    }
}

// A pattern is one character per step: 'x' or 'X' a full hit, '1'..'9' a hit at n/9,
// '.' or '-' a rest; spaces and '|' only help the eye.
void ReadPattern(RecipeReader& reader, const std::vector<SynthLayer>& instrument, double gain,
                 const Grid& grid, std::vector<SynthLayer>& out) {
    // A rejected value has been reported and falls back to 4, so the pattern itself is still
    // checked.
    const auto steps_per_beat =
        reader.OptionalInteger("steps_per_beat", {.min = 1, .max = 16}).value_or(4);
    if (reader.Get("loop_beats")) reader.Error("loop_beats", "a pattern repeats by its own length");
    const auto pattern = reader.OptionalString("pattern");
    if (!pattern) return;
    std::vector<double> steps;
    for (std::size_t i = 0; i < pattern->size(); ++i) {
        const char c = (*pattern)[i];
        // Spacers add no step, so "x..." and "x. | .." both count as 4 steps.
        if (c == ' ' || c == '|') continue;
        if (c == 'x' || c == 'X') {
            steps.push_back(1.0);
        } else if (c >= '1' && c <= '9') {
            // '3' becomes 3/9, about a third of the full gain.
            steps.push_back((c - '0') / 9.0);
        } else if (c == '.' || c == '-') {
            steps.push_back(0.0);
        } else {
            reader.Error("pattern", std::string("unexpected '") + c +
                                        "' (use x, 1..9 for hits and . for rests)");
            return;
        }
    }
    const double total_steps = grid.total_beats * static_cast<double>(steps_per_beat);
    // 16 beats at 4 steps per beat make 64 steps: a 16-step pattern plays 4 times, but 12 steps do
    // not fit. The empty test comes first because the size is a divisor here and in the modulo
    // below.
    if (steps.empty() || !Divides(static_cast<double>(steps.size()), total_steps)) {
        reader.Error("pattern", std::to_string(steps.size()) + " steps do not divide the " +
                                    std::to_string(static_cast<int>(total_steps)) +
                                    " steps of the sequence");
        return;
    }
    const double step_seconds = grid.beat_seconds / static_cast<double>(steps_per_beat);
    for (long long s = 0; s < static_cast<long long>(total_steps); ++s) {
        const double velocity = steps[static_cast<std::size_t>(s) % steps.size()];
        if (velocity <= 0) continue;
        for (const SynthLayer& layer_template : instrument) {
            SynthLayer layer = layer_template;
            // The step time is added so that an offset in the template survives: at 0.125 seconds
            // per step, step 6 with an offset of 0.02 starts at 0.77 seconds.
            layer.start += static_cast<double>(s) * step_seconds;
            // A length set by the template wins; otherwise the hit lasts one step.
            if (!layer.length) layer.length = step_seconds;
            layer.gain *= gain * velocity;
            out.push_back(std::move(layer));
        }
    }
}

}  // namespace

// Works in two stages, top-level fields and then tracks. The second stage dereferences tempo, bars
// and tracks, so the return between them must stay ahead of the loop.
std::optional<MusicSequence> MusicSequence::Read(const nlohmann::json& json,
                                                 const std::string& path, AssetErrors& errors) {
    const std::size_t errors_before = errors.messages().size();
    RecipeReader reader(json, path, errors);
    if (!reader.ok()) return std::nullopt;
    const auto tempo = reader.RequiredNumber("tempo", {.min = 20, .max = 400});
    const auto beats_per_bar = reader.OptionalInteger("beats_per_bar", {.min = 1, .max = 16});
    const auto bars = reader.OptionalInteger("bars", {.min = 1, .max = 256});
    // Tests for presence, not for a value, because a bars field that is present but invalid has
    // already been reported by OptionalInteger.
    if (!reader.Has("bars")) reader.Error("bars", "missing (whole bars make the loop seamless)");
    const nlohmann::json* instruments = reader.Get("instruments");
    if (instruments && !instruments->is_object()) {
        reader.Error("instruments", "expected an object of named instruments");
        instruments = nullptr;
    }
    const nlohmann::json* tracks = reader.Get("tracks");
    if (!tracks || !tracks->is_array() || tracks->empty()) {
        reader.Error("tracks", tracks ? "expected a non-empty list of tracks" : "missing");
    }
    reader.Finish();
    if (!tempo || !bars || errors.messages().size() != errors_before) return std::nullopt;

    Grid grid;
    grid.beat_seconds = 60.0 / *tempo;
    // An invalid beats_per_bar has already caused a return, so the 4 stands in only for an absent
    // one.
    grid.total_beats = static_cast<double>(*bars * beats_per_bar.value_or(4));
    MusicSequence sequence;
    sequence.duration = grid.total_beats * grid.beat_seconds;

    for (std::size_t t = 0; t < tracks->size(); ++t) {
        RecipeReader track(tracks->at(t), Indexed(reader.PathOf("tracks"), t), errors);
        // The constructor has reported a track that is not an object, so the loop just moves on to
        // the next.
        if (!track.ok()) continue;
        const bool has_notes = track.Has("notes");
        const bool has_pattern = track.Has("pattern");
        // The two flags are equal when the track has both fields or neither, and each case is an
        // error.
        if (has_notes == has_pattern) {
            track.ErrorHere("give either notes or a pattern");
            continue;
        }
        const auto role =
            has_notes ? SynthLayer::Role::NoteTemplate : SynthLayer::Role::HitTemplate;
        std::vector<SynthLayer> instrument;
        // A missing or unknown instrument leaves the layer list empty. The notes or pattern are
        // still read and checked afterwards, but add no layers.
        if (const nlohmann::json* value = track.Get("instrument"); !value) {
            track.Error("instrument", "missing");
        } else if (value->is_string()) {
            const auto name = value->get<std::string>();
            if (!instruments || !instruments->contains(name)) {
                track.Error("instrument", "no instrument named '" + name + "' in " +
                                              reader.PathOf("instruments"));
            } else {
                // A named instrument is read again for each track that uses it, since the role
                // depends on the track. Its errors carry the path under "instruments", not the
                // track's.
                instrument = ReadInstrument(
                    instruments->at(name), reader.PathOf("instruments") + "." + name, role, errors);
            }
        } else {
            instrument = ReadInstrument(*value, track.PathOf("instrument"), role, errors);
        }
        const double gain = track.Number("gain", 1, RecipeReader::kNonNegative);
        if (has_notes) {
            ReadNotes(track, instrument, gain, grid, sequence.layers);
        } else {
            ReadPattern(track, instrument, gain, grid, sequence.layers);
        }
        // Has to follow ReadNotes or ReadPattern, which mark their own fields as read; called
        // earlier, it would report those as unknown.
        track.Finish();
    }
    if (errors.messages().size() != errors_before) return std::nullopt;
    return sequence;
}

}  // namespace engine
