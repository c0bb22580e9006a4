/*
 * Drives the AudioSource found on the same object. Awake looks it up once; each OnEnable then
 * applies the saved switch.
 */
#include "game/run/a_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "game/data/saved_state.h"

namespace game {

void ASound::Fields(engine::FieldVisitor& v) {
    v("play_on_awake", play_on_awake);
    v("is_music", is_music);
}

void ASound::Actions(engine::ActionVisitor& a) {
    a("Play", [this] { Play(); });
    a("Stop", [this] { Stop(); });
}

void ASound::Awake() {
    source_ = GetComponent<engine::AudioSource>();
}

void ASound::OnEnable() {
    engine::AudioSource* source = source_.get();
    if (!source) return;
    // Read on enabling only, so a later change of the switch reaches this source at the next
    // enable.
    const SavedState saved;
    const int setting = is_music ? saved.music() : saved.sound();
    // Muted before playing, so no sound slips out.
    source->set_mute(setting == 0);
    if (play_on_awake) source->Play();
}

void ASound::Play() {
    if (source_) source_->Play();
}

void ASound::Stop() {
    if (source_) source_->Stop();
}

}  // namespace game
