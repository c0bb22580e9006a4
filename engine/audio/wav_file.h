#pragma once

#include <filesystem>
#include <optional>

#include "engine/audio/pcm_buffer.h"
#include "engine/core/asset_errors.h"

namespace engine {

/// WAV files that replace synthesised clips.
struct WavFile {
    /// Reads any WAV that SDL reads (8/16/32-bit PCM, float, ADPCM) and converts it to float
    /// samples at `sample_rate` Hz: mono files stay mono, all others become stereo.
    /// Works without SDL_Init. nullopt after an error naming what went wrong.
    static std::optional<PcmBuffer> Load(const std::filesystem::path& file, int sample_rate,
                                         AssetErrors& errors);
};

}  // namespace engine
