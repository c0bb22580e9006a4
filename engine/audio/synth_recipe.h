#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/synth_layer.h"
#include "engine/core/asset_errors.h"

namespace engine {

/// A checked sound recipe: everything Synthesize needs, with a music sequence already
/// expanded into layers. The JSON format is described at the top of engine/audio/synth.h.
struct SynthRecipe {
    /// Seconds.
    double duration = 0;
    /// The peak level (0..1] the mix is normalised to.
    double gain = 1;
    /// Seeds the noise of every layer.
    std::uint32_t seed = 1;
    /// Music loops: sounds that run past the end continue at the start.
    bool loops = false;
    std::vector<SynthLayer> layers;

    /// Reads and checks a recipe; nullopt after reporting its errors. `default_seed` is used
    /// when the recipe gives no "seed".
    static std::optional<SynthRecipe> Read(const nlohmann::json& json, std::uint32_t default_seed,
                                           AssetErrors& errors);
};

}  // namespace engine
