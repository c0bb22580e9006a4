/*
 * Parses one layer of a sound recipe and renders it into a mix. Read() goes through the JSON with
 * a RecipeReader, collects every problem it meets and gives a layer only if none was added.
 * Render() then runs sample by sample: oscillators or noise, tanh drive, filters in series,
 * envelope and gain, added to what the buffer already holds. Oscillators, noise and filter state
 * are local to each Render() call, so the layer itself stays unchanged and can be rendered again.
 */
#include "engine/audio/synth_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/audio/noise_source.h"
#include "engine/audio/oscillator.h"
#include "engine/audio/pitch.h"
#include "engine/audio/recipe_reader.h"

namespace engine {

namespace {

// Swept filters get new coefficients this often (samples); finer steps are inaudible.
constexpr int kFilterUpdateInterval = 16;

// Serves both pitches and filter cutoffs given in Hz. The lower bound must stay above zero,
// because Sweep() divides by its starting frequency.
constexpr RecipeReader::Limits kAudible{.min = 1, .max = 24000};

const std::pair<const char*, SourceType> kSources[] = {
    {"sine", SourceType::Sine},         {"square", SourceType::Square}, {"saw", SourceType::Saw},
    {"triangle", SourceType::Triangle}, {"noise", SourceType::Noise},   {"pink", SourceType::Pink},
};

const std::pair<const char*, FilterType> kFilterTypes[] = {
    {"lowpass", FilterType::Lowpass},
    {"highpass", FilterType::Highpass},
    {"bandpass", FilterType::Bandpass},
};

// A frequency is a number of Hz or a pitch name ("A4").
std::optional<double> ReadFrequencyValue(const nlohmann::json& value, const std::string& path,
                                         RecipeReader& reader) {
    if (value.is_number()) {
        const double hz = value.get<double>();
        if (!reader.CheckLimits(hz, path, kAudible)) return std::nullopt;
        return hz;
    }
    if (value.is_string()) {
        if (const auto midi = Pitch::ParseName(value.get<std::string>())) {
            return Pitch::MidiToFrequency(*midi);
        }
        reader.errors().AddField(path, "'" + value.get<std::string>() +
                                           "' is not a pitch name (like \"A4\" or \"F#3\")");
        return std::nullopt;
    }
    reader.errors().AddField(path, "expected a frequency in Hz or a pitch name");
    return std::nullopt;
}

// An absent key and a bad value both give nullopt, but only the bad value adds an error. Callers
// that need the difference ask Has().
std::optional<double> ReadFrequency(RecipeReader& reader, const char* key) {
    const nlohmann::json* value = reader.Get(key);
    if (!value) return std::nullopt;
    return ReadFrequencyValue(*value, reader.PathOf(key), reader);
}

std::vector<double> ReadFrequencyList(RecipeReader& reader, const char* key) {
    std::vector<double> out;
    const nlohmann::json* value = reader.Get(key);
    if (!value) return out;
    if (!value->is_array() || value->empty()) {
        reader.Error(key, "expected a non-empty list of frequencies");
        return out;
    }
    for (std::size_t i = 0; i < value->size(); ++i) {
        const auto path = reader.PathOf(key) + "[" + std::to_string(i) + "]";
        // A bad entry is skipped rather than ending the loop, so one pass reports all the bad
        // entries, each under its own index.
        if (const auto hz = ReadFrequencyValue((*value)[i], path, reader)) out.push_back(*hz);
    }
    return out;
}

// Gives nullopt only when the JSON is not an object. With bad fields it still returns a filter
// holding defaults, and relies on SynthLayer::Read() to notice the added errors and reject the
// whole layer.
std::optional<SynthLayer::Filter> ReadFilter(const nlohmann::json& json, const std::string& path,
                                             AssetErrors& errors) {
    RecipeReader reader(json, path, errors);
    if (!reader.ok()) return std::nullopt;
    SynthLayer::Filter filter;
    if (const auto type = reader.OptionalString("type")) {
        const auto it = std::find_if(std::begin(kFilterTypes), std::end(kFilterTypes),
                                     [&](const auto& entry) { return *type == entry.first; });
        if (it == std::end(kFilterTypes)) {
            reader.Error("type", "unknown filter type '" + *type +
                                     "' (expected lowpass, highpass or bandpass)");
        } else {
            filter.type = it->second;
        }
    } else if (!reader.Has("type")) {
        // A type that is present but not a string was already reported by OptionalString(), so
        // this message is kept for an absent key.
        reader.Error("type", "missing (lowpass, highpass or bandpass)");
    }
    if (const auto cutoff = reader.RequiredNumber("cutoff", kAudible)) filter.cutoff = *cutoff;
    filter.cutoff_end = reader.OptionalNumber("cutoff_end", kAudible);
    filter.sweep_time = reader.OptionalNumber("sweep_time", RecipeReader::kPositive);
    filter.q = reader.Number("q", filter.q, {.min = 0.1, .max = 50});
    reader.Finish();
    return filter;
}

std::vector<SynthLayer::Filter> ReadFilters(RecipeReader& reader) {
    std::vector<SynthLayer::Filter> filters;
    const nlohmann::json* value = reader.Get("filter");
    if (!value) return filters;
    // List order is kept, since Render() feeds each filter's output into the next. An empty list
    // is accepted and means no filtering.
    if (value->is_array()) {
        for (std::size_t i = 0; i < value->size(); ++i) {
            const auto path = reader.PathOf("filter") + "[" + std::to_string(i) + "]";
            if (auto filter = ReadFilter((*value)[i], path, reader.errors())) {
                filters.push_back(*filter);
            }
        }
    } else if (auto filter = ReadFilter(*value, reader.PathOf("filter"), reader.errors())) {
        filters.push_back(*filter);
    }
    return filters;
}

bool IsPitched(SourceType source) {
    return source != SourceType::Noise && source != SourceType::Pink;
}

// Moves by equal ratios in equal times, which the ear hears as a steady glide. From 400 to 100 Hz
// over 0.2 s, t = 0.1 gives progress 0.5 and 400 × 0.25^0.5 = 200 Hz; from 0.2 s on it holds 100.
// A sweep time of zero jumps straight to the end value.
double Sweep(double from, double to, double t, double sweep_time) {
    const double progress = sweep_time > 0 ? std::min(t / sweep_time, 1.0) : 1.0;
    return from * std::pow(to / from, progress);
}

}  // namespace

std::optional<SynthLayer> SynthLayer::Read(const nlohmann::json& json, const std::string& path,
                                           Role role, AssetErrors& errors) {
    // The list may already hold errors from elsewhere, so success is judged by whether it has
    // grown since this point, not by whether it is empty.
    const std::size_t errors_before = errors.messages().size();
    RecipeReader reader(json, path, errors);
    if (!reader.ok()) return std::nullopt;
    SynthLayer layer;

    if (const auto source = reader.OptionalString("source")) {
        const auto it = std::find_if(std::begin(kSources), std::end(kSources),
                                     [&](const auto& entry) { return *source == entry.first; });
        if (it == std::end(kSources)) {
            reader.Error("source", "unknown source '" + *source +
                                       "' (expected sine, square, saw, triangle, noise or pink)");
        } else {
            layer.source = it->second;
        }
    } else if (!reader.Has("source")) {
        reader.Error("source", "missing (sine, square, saw, triangle, noise or pink)");
    }
    const bool pitched = IsPitched(layer.source);

    // Presence is noted apart from the parsed value, so that an invalid freq is not reported a
    // second time as missing.
    const bool has_freq = reader.Has("freq");
    const bool has_freqs = reader.Has("freqs");
    if (const auto freq = ReadFrequency(reader, "freq")) layer.freqs.push_back(*freq);
    for (double hz : ReadFrequencyList(reader, "freqs")) layer.freqs.push_back(hz);
    layer.freq_end = ReadFrequency(reader, "freq_end");
    layer.sweep_time = reader.OptionalNumber("sweep_time", RecipeReader::kPositive);
    layer.detune = reader.Number("detune", 0, {.min = -2400, .max = 2400});
    layer.duty = reader.Number("duty", layer.duty, {.min = 0.01, .max = 0.99});
    if (has_freq && has_freqs) reader.Error("freqs", "give either freq or freqs, not both");
    if (has_freqs && reader.Has("freq_end")) {
        reader.Error("freq_end", "a chord (freqs) cannot sweep; use one freq");
    }
    // These keys were all read above even where they do not belong. That marks them as read, so a
    // misplaced one gets the specific message here and Finish() does not also call it unknown.
    if (!pitched) {
        for (const char* key : {"freq", "freqs", "freq_end", "sweep_time", "detune", "duty"}) {
            if (reader.Has(key)) reader.Error(key, "a noise source has no pitch");
        }
    } else if (role == Role::NoteTemplate) {
        for (const char* key : {"freq", "freqs", "freq_end"}) {
            if (reader.Has(key)) reader.Error(key, "an instrument's pitch comes from its notes");
        }
    } else if (!has_freq && !has_freqs) {
        reader.Error("freq", "missing (Hz or a pitch name such as \"A4\")");
    }
    if (reader.Has("duty") && layer.source != SourceType::Square) {
        reader.Error("duty", "only a square source has a duty cycle");
    }

    layer.start = reader.Number("start", 0, RecipeReader::kNonNegative);
    layer.length = reader.OptionalNumber("length", RecipeReader::kPositive);
    // A valid template leaves here with start 0 and no length, and a pitched one with no freqs;
    // these must be filled in from the note before rendering, as a pitched layer without freqs
    // renders silence.
    if (role == Role::NoteTemplate) {
        for (const char* key : {"start", "length"}) {
            if (reader.Has(key)) reader.Error(key, "an instrument's timing comes from its notes");
        }
    }

    layer.attack = reader.Number("attack", layer.attack, RecipeReader::kNonNegative);
    layer.decay = reader.Number("decay", layer.decay, RecipeReader::kNonNegative);
    layer.sustain = reader.Number("sustain", layer.sustain, RecipeReader::kUnit);
    layer.release = reader.Number("release", layer.release, RecipeReader::kNonNegative);
    layer.decay_time = reader.OptionalNumber("decay_time", RecipeReader::kPositive);
    if (reader.Has("decay_time") && (reader.Has("decay") || reader.Has("sustain"))) {
        reader.Error("decay_time", "give either decay_time or decay/sustain, not both");
    }

    layer.filters = ReadFilters(reader);
    layer.distortion = reader.Number("distortion", 0, {.min = 0, .max = 100});
    layer.gain = reader.Number("gain", 1, RecipeReader::kNonNegative);
    layer.pan = reader.Number("pan", 0, {.min = -1, .max = 1});
    reader.Finish();
    // Checked only after Finish(), so that a misspelt key rejects the layer as well.
    if (errors.messages().size() != errors_before) return std::nullopt;
    return layer;
}

// Multiplies three curves: attack rise, decay body and release fall. With attack 0.01, decay 0.1,
// sustain 0.5, release 0.05 and length 1, t = 0.06 is halfway down the decay and gives 0.75, while
// t = 0.975 is halfway through the release and gives 0.5 × 0.5 = 0.25. When attack and release
// overlap in a short layer, the product still starts at 0 and fades out without a jump.
double SynthLayer::EnvelopeAt(double t, double layer_length) const {
    if (t < 0 || t >= layer_length) return 0;
    const double rise = attack > 0 ? std::min(t / attack, 1.0) : 1.0;
    const double fall = release > 0 ? std::min((layer_length - t) / release, 1.0) : 1.0;
    const double since_attack = t - attack;
    double body = 1.0;
    if (since_attack > 0) {
        if (decay_time) {
            body = std::exp(-since_attack / *decay_time);
        } else if (since_attack < decay) {
            // Here decay is larger than since_attack, which is above 0, so the division cannot be
            // by zero.
            body = 1.0 + (sustain - 1.0) * since_attack / decay;
        } else {
            body = sustain;
        }
    }
    return rise * body * fall;
}

// Adds to `mix` without clearing or resizing it; its size is the clip length. With `wrap`,
// whatever runs past the end is added from the beginning.
void SynthLayer::Render(std::vector<float>& mix, int sample_rate, std::uint64_t seed,
                        bool wrap) const {
    const auto total = static_cast<long long>(mix.size());
    if (total == 0 || sample_rate <= 0) return;
    const double rate = sample_rate;
    const long long first = std::llround(start * rate);
    // Without a length the layer fills the rest of the clip: start 0.5 in a 2 s mix gives 1.5 s. A
    // start beyond the end makes this negative, and the frame check below returns.
    const double layer_length = length.value_or(static_cast<double>(total) / rate - start);
    const long long frames = std::llround(layer_length * rate);
    if (frames <= 0 || (!wrap && first >= total)) return;

    // Noise sources fall through to Sine, which has no effect because their branch in the loop
    // never calls the oscillators.
    const Waveform waveform = source == SourceType::Square     ? Waveform::Square
                              : source == SourceType::Saw      ? Waveform::Saw
                              : source == SourceType::Triangle ? Waveform::Triangle
                                                               : Waveform::Sine;
    std::vector<Oscillator> oscillators(freqs.size(), Oscillator(waveform, duty));
    NoiseSource noise(seed);
    // There are 1200 cents to an octave, so 1200 doubles the frequency and -1200 halves it.
    const double detune_factor = std::pow(2.0, detune / 1200.0);
    const double pitch_sweep_time = sweep_time.value_or(layer_length);
    // Three notes get a third each, so a chord peaks no higher than a single oscillator would. The
    // zero case avoids dividing by an empty list.
    const double oscillator_share = freqs.empty() ? 0.0 : 1.0 / static_cast<double>(freqs.size());
    // Brings a full-scale input of 1 back to 1 after the tanh, so more drive changes the shape and
    // not the peak. Zero drive would divide by zero, hence the guard.
    const double drive_scale = distortion > 0 ? 1.0 / std::tanh(distortion) : 1.0;
    std::vector<Biquad> biquads(filters.size());

    for (long long i = 0; i < frames; ++i) {
        long long index = first + i;
        if (index >= total) {
            if (!wrap) break;
            // With 1000 samples in the mix, index 1003 lands on 3. A layer longer than the clip
            // goes round several times and piles up on itself.
            index %= total;
        }
        // Time runs from the layer's own start, not from the wrapped index, so envelope and sweeps
        // carry on smoothly across the loop point.
        const double t = static_cast<double>(i) / rate;
        double x = 0;
        if (source == SourceType::Noise) {
            x = noise.White();
        } else if (source == SourceType::Pink) {
            x = noise.Pink();
        } else {
            for (std::size_t o = 0; o < oscillators.size(); ++o) {
                double hz = freqs[o] * detune_factor;
                // Detune applies to both ends, which keeps the offset in cents constant during the
                // sweep.
                if (freq_end) hz = Sweep(hz, *freq_end * detune_factor, t, pitch_sweep_time);
                x += oscillators[o].Next(hz, rate) * oscillator_share;
            }
        }
        if (distortion > 0) x = std::tanh(distortion * x) * drive_scale;
        for (std::size_t f = 0; f < filters.size(); ++f) {
            const Filter& filter = filters[f];
            // The first frame must set the coefficients before Process() runs. A fixed cutoff is
            // never set again; a swept one is refreshed every 16 samples, about 0.36 ms at 44100
            // Hz.
            if (i == 0 || (filter.cutoff_end && i % kFilterUpdateInterval == 0)) {
                const double cutoff = filter.cutoff_end
                                          ? Sweep(filter.cutoff, *filter.cutoff_end, t,
                                                  filter.sweep_time.value_or(layer_length))
                                          : filter.cutoff;
                biquads[f].Set(filter.type, cutoff, filter.q, rate);
            }
            x = biquads[f].Process(static_cast<float>(x));
        }
        // The envelope comes after drive and filters, so the distortion does not weaken as the
        // sound fades, and filter ringing is faded out with the layer.
        mix[static_cast<std::size_t>(index)] +=
            static_cast<float>(x * EnvelopeAt(t, layer_length) * gain);
    }
}

}  // namespace engine
