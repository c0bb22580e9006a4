#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/synth_layer.h"
#include "engine/core/asset_errors.h"

namespace engine {

/// The "sequence" of a music recipe: tracks of notes and drum patterns on a beat grid, whole
/// bars long so the clip loops seamlessly. Reading it expands every note and hit into an
/// ordinary layer; sounds that run past the end continue at the start when rendered with wrap.
struct MusicSequence {
    /// Seconds: bars × beats_per_bar beats at the tempo.
    double duration = 0;
    /// Every note and hit as a clip layer with its pitch, start and length set.
    std::vector<SynthLayer> layers;

    /// Reads the sequence object at `path` ("sequence"); nullopt after reporting its errors.
    static std::optional<MusicSequence> Read(const nlohmann::json& json, const std::string& path,
                                             AssetErrors& errors);
};

}  // namespace engine
