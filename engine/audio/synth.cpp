/*
 * Turns a recipe or a WAV file into a clip's sample buffer. LoadClipAsset() derives both file
 * names from the asset path, prefers the WAV and otherwise hands the parsed recipe to
 * Synthesize(). That has SynthRecipe check the JSON, lets each layer add itself to a zeroed
 * buffer, then scales the sum to the recipe's gain. Problems go to the shared AssetErrors, and
 * failing paths return a buffer without samples.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/noise_source.h"
#include "engine/audio/synth_recipe.h"
#include "engine/audio/wav_file.h"
#include "engine/core/assets.h"

namespace engine {

namespace {

// FNV-1a: stable across platforms and runs, unlike std::hash.
std::uint32_t HashPath(const std::string& path) {
    std::uint32_t hash = 2166136261u;
    for (const char c : path) {
        // The cast matters for non-ASCII names: plain char is signed on some platforms, and a
        // sign-extended byte would change the hash and with it the noise.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string WithExtension(const std::string& asset_path, const char* extension) {
    return std::filesystem::path(asset_path).replace_extension(extension).generic_string();
}

}  // namespace

PcmBuffer Synthesize(const nlohmann::json& recipe_json, int sample_rate, AssetErrors& errors,
                     std::uint32_t default_seed) {
    PcmBuffer buffer;
    buffer.sample_rate = sample_rate;
    buffer.channels = 1;
    if (sample_rate <= 0) {
        errors.Add("the sample rate must be positive, got " + std::to_string(sample_rate));
        return buffer;
    }
    const auto recipe = SynthRecipe::Read(recipe_json, default_seed, errors);
    if (!recipe) return buffer;

    buffer.samples.assign(static_cast<std::size_t>(std::llround(recipe->duration * sample_rate)),
                          0.0f);
    for (std::size_t i = 0; i < recipe->layers.size(); ++i) {
        // The layer's index goes into its seed, so moving a noise layer within the list can change
        // how it sounds.
        recipe->layers[i].Render(buffer.samples, sample_rate, NoiseSource::Mix(recipe->seed, i),
                                 recipe->loops);
    }

    float peak = 0;
    for (const float sample : buffer.samples) peak = std::max(peak, std::abs(sample));
    // A silent mix has peak 0 and skips the division. With gain 0.5 and peak 2 the scale is 0.25;
    // the clamp catches float rounding just past the gain.
    if (peak > 0) {
        const float scale = static_cast<float>(recipe->gain) / peak;
        const float limit = static_cast<float>(recipe->gain);
        for (float& sample : buffer.samples) sample = std::clamp(sample * scale, -limit, limit);
    }
    return buffer;
}

PcmBuffer LoadClipAsset(const std::string& asset_path, int sample_rate, AssetErrors& errors) {
    const std::string wav_path = WithExtension(asset_path, ".wav");
    const std::string recipe_path = WithExtension(asset_path, ".json");
    if (Assets::Exists(wav_path)) {
        AssetErrors::Scope scope(errors, wav_path, "", "");
        if (auto wav = WavFile::Load(Assets::Resolve(wav_path), sample_rate, errors)) return *wav;
    }
    PcmBuffer empty;
    empty.sample_rate = sample_rate;
    if (!Assets::Exists(recipe_path)) {
        AssetErrors::Scope scope(errors, asset_path, "", "");
        errors.Add("missing clip: neither " + recipe_path + " nor " + wav_path +
                   " exists (looked in " + Assets::root().string() + ")");
        return empty;
    }
    const auto json = Assets::LoadJson(recipe_path, errors);
    if (!json) return empty;
    AssetErrors::Scope scope(errors, recipe_path, "", "");
    return Synthesize(*json, sample_rate, errors, HashPath(recipe_path));
}

}  // namespace engine
