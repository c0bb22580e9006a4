/*
 * Loads a WAV through SDL in two steps: the file is decoded into a buffer SDL allocates, then a
 * copy of that is converted to float samples at the wanted rate. An SDL failure at either step is
 * added to the error list with SDL's own text and ends the load.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <SDL.h>

namespace engine {

std::optional<PcmBuffer> WavFile::Load(const std::filesystem::path& file, int sample_rate,
                                       AssetErrors& errors) {
    SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!stream) {
        errors.Add(std::string("cannot open the WAV file: ") + SDL_GetError());
        return std::nullopt;
    }
    SDL_AudioSpec format{};
    Uint8* raw = nullptr;
    Uint32 raw_length = 0;
    // SDL closes the stream itself, on failure too, so no path here has to.
    if (!SDL_LoadWAV_RW(stream, /*freesrc=*/1, &format, &raw, &raw_length)) {
        errors.Add(std::string("not a readable WAV file: ") + SDL_GetError());
        return std::nullopt;
    }
    // The decoded bytes must go back through SDL_FreeWAV; this guard does that on every return
    // below.
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(raw, &SDL_FreeWAV);

    const int channels = format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_F32SYS, channels,
                          sample_rate) < 0) {
        errors.Add(std::string("cannot convert the WAV file: ") + SDL_GetError());
        return std::nullopt;
    }
    // SDL converts in place and wants whole frames; a truncated last frame is dropped.
    const Uint32 frame_bytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    // 16-bit stereo has 4-byte frames, so 1003 bytes are cut to 1000.
    const Uint32 length = frame_bytes > 0 ? raw_length - raw_length % frame_bytes : 0;
    // The data can grow during conversion, so the buffer holds len_mult times the input; 16-bit to
    // float alone doubles it.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(convert.len_mult, 1));
    std::memcpy(work.data(), wav.get(), length);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    int converted_length = static_cast<int>(length);
    // When nothing needs converting, the bytes are already in the target form and their own length
    // stands.
    if (convert.needed) {
        if (SDL_ConvertAudio(&convert) < 0) {
            errors.Add(std::string("cannot convert the WAV file: ") + SDL_GetError());
            return std::nullopt;
        }
        converted_length = convert.len_cvt;
    }

    PcmBuffer buffer;
    buffer.sample_rate = sample_rate;
    buffer.channels = channels;
    buffer.samples.resize(static_cast<std::size_t>(converted_length) / sizeof(float));
    std::memcpy(buffer.samples.data(), work.data(), buffer.samples.size() * sizeof(float));
    for (float& sample : buffer.samples) sample = std::clamp(sample, -1.0f, 1.0f);
    return buffer;
}

}  // namespace engine
