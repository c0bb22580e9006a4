/*
 * Turns recipe JSON into one flat list of layers plus a duration, gain and seed. The length is
 * settled first, from the music sequence or from the "duration" field, because the checks on
 * listed layers compare against it. Problems go into the shared error list while reading carries
 * on, so one pass can report several, and a recipe comes back only when none were added.
 */
#include "engine/audio/synth_recipe.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/music_sequence.h"
#include "engine/audio/recipe_reader.h"

namespace engine {

namespace {

// Longer clips are almost certainly a typo, and would take a long time and much memory.
constexpr double kMaxDuration = 120.0;
// Tolerance for a layer ending at the clip's end, against rounding of decimal seconds.
constexpr double kEndTolerance = 1e-6;

}  // namespace

std::optional<SynthRecipe> SynthRecipe::Read(const nlohmann::json& json, std::uint32_t default_seed,
                                             AssetErrors& errors) {
    // The list may already hold errors from other reads, so only growth past this count makes the
    // recipe fail.
    const std::size_t errors_before = errors.messages().size();
    RecipeReader reader(json, "", errors);
    if (!reader.ok()) return std::nullopt;
    SynthRecipe recipe;
    recipe.gain = reader.Number("gain", 1, {.min = 0, .max = 1, .above_min = true});
    recipe.seed = static_cast<std::uint32_t>(
        reader.OptionalInteger("seed", {.min = 0, .max = 4294967295.0}).value_or(default_seed));

    // The recipe counts as looping even when the sequence fails to read, so the code below does
    // not also complain about a missing layer list.
    if (const nlohmann::json* sequence_json = reader.Get("sequence")) {
        recipe.loops = true;
        if (reader.Has("duration")) {
            reader.Error("duration", "a sequence's length comes from its bars; remove duration");
        }
        if (auto sequence = MusicSequence::Read(*sequence_json, "sequence", errors)) {
            recipe.duration = sequence->duration;
            recipe.layers = std::move(sequence->layers);
        }
        if (recipe.duration > kMaxDuration) {
            reader.Error("sequence", "lasts " + fmt::format("{}", recipe.duration) +
                                         " s, longer than the limit of 120 s");
        }
    } else {
        // A bad duration becomes 0, which switches off the end checks below, so one mistake is not
        // reported again for each layer.
        recipe.duration =
            reader.RequiredNumber("duration", {.min = 0, .max = kMaxDuration, .above_min = true})
                .value_or(0);
    }

    // Beside a sequence this list is optional, and its layers are added after the ones the
    // sequence made.
    const nlohmann::json* layers = reader.Get("layers");
    if (!layers && !recipe.loops) {
        reader.Error("layers", "missing (a list of sounds to mix)");
    } else if (layers && (!layers->is_array() || layers->empty())) {
        reader.Error("layers", "expected a non-empty list of layers");
    } else if (layers) {
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const std::string path = "layers[" + std::to_string(i) + "]";
            auto layer = SynthLayer::Read((*layers)[i], path, SynthLayer::Role::Clip, errors);
            if (!layer) continue;
            // Music loops wrap a layer's tail to the start; a one-shot would cut it off.
            if (!recipe.loops && recipe.duration > 0) {
                // A layer without a length runs to the clip's end and cannot overrun, so it counts
                // as 0 here. In a 1.5 s clip, start 1.2 with length 0.3 passes, while length 0.4
                // ends at 1.6 and is reported.
                const double end = layer->start + layer->length.value_or(0);
                if (layer->start >= recipe.duration) {
                    errors.AddField(path + ".start", "starts after the clip's end at " +
                                                         fmt::format("{}", recipe.duration) + " s");
                } else if (end > recipe.duration + kEndTolerance) {
                    errors.AddField(path + ".length", "ends at " + fmt::format("{}", end) +
                                                          " s, after the clip's end at " +
                                                          fmt::format("{}", recipe.duration) +
                                                          " s");
                }
            }
            recipe.layers.push_back(std::move(*layer));
        }
    }
    reader.Finish();
    if (errors.messages().size() != errors_before) return std::nullopt;
    return recipe;
}

}  // namespace engine
