/*
 * Plays one-shot effects on a fixed set of audio sources in rotation, and mutes effect and music
 * sources according to the saved settings. Awake claims the shared instance and copies the
 * assigned sources into the queue that PlayShot turns. The two volume methods take no value: they
 * read the setting again, so a caller stores it first.
 */
#include "game/run/sound_control.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset_errors.h"
#include "engine/core/assets.h"
#include "game/data/saved_state.h"

namespace game {

void SoundControl::Fields(engine::FieldVisitor& v) {
    v("sound_sources", sound_sources);
    v("crashs", crashs);
    v("click", click);
    v("coin", coin);
    v("bone1", bone1);
    v("bone2", bone2);
    v("bone3", bone3);
    v("ouchs", ouchs);
    v("body_hits", body_hits);
    v("rocket", rocket);
    v("slowmotion", slowmotion);
    v("completed", completed);
    v("musics", musics);
}

void SoundControl::Validate(engine::AssetErrors& errors) const {
    // Every effect takes the source at the front of the queue, and hits and crashes draw a
    // clip from their lists: none of these may be empty.
    if (sound_sources.empty()) errors.AddField("sound_sources", "needs at least one audio source");
    if (ouchs.empty()) errors.AddField("ouchs", "needs at least one clip");
    if (body_hits.empty()) errors.AddField("body_hits", "needs at least one clip");
    if (crashs.empty()) errors.AddField("crashs", "needs at least one clip");
}

void SoundControl::Awake() {
    // A second copy destroys its own object and leaves before it fills a queue; the first stays in
    // charge.
    if (instance && !instance.Is(this)) {
        engine::Destroy(game_object());
        return;
    }
    instance = this;
    // Only this copy is rotated; the assigned list stays whole for muting.
    queue_sources_.assign(sound_sources.begin(), sound_sources.end());
}

void SoundControl::PlayShot(const engine::AssetRef<engine::AudioClip>& clip, float volume) {
    if (SavedState().sound() == 0) return;
    if (queue_sources_.empty()) return;
    engine::Ref<engine::AudioSource> source = queue_sources_.front();
    queue_sources_.pop_front();
    // With sources A, B and C the fourth effect lands on A again.
    queue_sources_.push_back(source);
    // Tested after the turn, so a dead source moves to the back and cannot block the queue.
    if (!source || !clip) return;
    source->set_volume(volume);
    source->PlayOneShot(clip);
}

void SoundControl::ChangeSoundVolume() {
    const bool mute = SavedState().sound() == 0;
    for (const auto& source : sound_sources) {
        if (source) source->set_mute(mute);
    }
}

void SoundControl::ChangeMusicVolume() {
    const bool mute = SavedState().music() == 0;
    for (const auto& source : musics) {
        if (source) source->set_mute(mute);
    }
}

}  // namespace game
