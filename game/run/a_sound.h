#pragma once

#include "engine/core/core.h"

namespace engine {
class AudioSource;
}

namespace game {

/// A music or long sound player that honours the sound and music switches when it starts.
class ASound : public engine::Component {
    ENGINE_COMPONENT(ASound)

public:
    bool play_on_awake = true;
    bool is_music = false;

    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Awake() override;
    void OnEnable() override;

    void Play();
    void Stop();
    engine::AudioSource* source() const { return source_.get(); }

private:
    engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
