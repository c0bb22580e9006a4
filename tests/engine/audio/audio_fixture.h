#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/support/engine_test.h"

namespace testing_support {

/// An engine with a silent mono mixer at 44100 Hz. A frame of 1/60 s mixes 735 frames.
class AudioTest : public EngineTest {
public:
    static constexpr int kRate = 44100;
    static constexpr int kFramesPerFrame = 735;

    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAudioComponents();
        audio_ = engine().AddSystem(std::make_unique<engine::AudioSystem>(
            engine::AudioOptions{.headless = true, .channels = 1}));
    }

    engine::AudioSystem& audio() { return *audio_; }

    /// A mono clip of `seconds` at 44100 Hz whose sample i is `shape(i)`.
    static engine::AssetRef<engine::AudioClip> MakeClip(const std::string& name, double seconds,
                                                        const std::function<float(int)>& shape) {
        engine::PcmBuffer pcm{.sample_rate = kRate, .channels = 1, .samples = {}};
        const int frames = static_cast<int>(seconds * kRate + 0.5);
        for (int i = 0; i < frames; ++i) pcm.samples.push_back(shape(i));
        return {"", std::make_shared<const engine::AudioClip>(name, std::move(pcm))};
    }
    static engine::AssetRef<engine::AudioClip> Constant(const std::string& name, float value,
                                                        double seconds = 1.0) {
        return MakeClip(name, seconds, [value](int) { return value; });
    }
    /// Rises from 0.1 by 1e-5 a sample (0.541 after one second), so a sample tells its position.
    static engine::AssetRef<engine::AudioClip> Ramp(const std::string& name, double seconds = 1.0) {
        return MakeClip(name, seconds, [](int i) { return RampAt(i); });
    }
    static float RampAt(int i) { return 0.1f + static_cast<float>(i) * 1e-5f; }

    /// An active object with a source that has `clip` and does not play on its own.
    engine::AudioSource* MakeSource(const std::string& name,
                                    engine::AssetRef<engine::AudioClip> clip = {}) {
        engine::GameObject* object = Make(name);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->set_play_on_awake(false);
        source->set_clip(std::move(clip));
        return source;
    }

    engine::AudioSystem* audio_ = nullptr;
};

}  // namespace testing_support
