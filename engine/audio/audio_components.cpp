/*
 * Makes AudioSource known to the component registry and lets asset paths load as AudioClips.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>();
    RegisterAudioClipLoader();
}

}  // namespace engine
