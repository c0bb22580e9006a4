/*
 * Turns a clip's asset path into a shared, read-only AudioClip through the loader registered with
 * Assets, at one process-wide rate that the mixer sets and a static reset puts back to the
 * default.
 */
#include "engine/audio/audio_clip.h"

#include <filesystem>

#include "engine/audio/synth.h"
#include "engine/core/assets.h"
#include "engine/core/statics.h"

namespace engine {

namespace {
int load_rate = AudioClip::kDefaultSampleRate;
}  // namespace

AudioClip::AudioClip(std::string name, PcmBuffer pcm)
    : name_(std::move(name)), pcm_(std::move(pcm)) {}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, AssetErrors& errors) {
    const std::size_t errors_before = errors.messages().size();
    PcmBuffer pcm = LoadClipAsset(path, load_rate, errors);
    if (pcm.samples.empty()) {
        // LoadClipAsset may already have reported why it failed. Comparing the counts adds the
        // general message only when it did not, so a null clip always comes with an error.
        if (errors.messages().size() == errors_before) {
            AssetErrors::Scope scope(errors, path, "", "");
            errors.Add("the clip has no samples");
        }
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::filesystem::path(path).stem().string(),
                                             std::move(pcm));
}

int AudioClip::load_sample_rate() {
    return load_rate;
}

void AudioClip::set_load_sample_rate(int sample_rate) {
    // Zero and negative rates are ignored, keeping the previous one.
    if (sample_rate > 0) load_rate = sample_rate;
}

void RegisterAudioClipLoader() {
    Assets::RegisterLoader<AudioClip>(&AudioClip::Load);
    RegisterStaticReset("engine.audio.clip_rate",
                        [] { load_rate = AudioClip::kDefaultSampleRate; });
}

}  // namespace engine
