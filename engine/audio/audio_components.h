#pragma once

namespace engine {

/// Registers the audio component types with the ComponentRegistry and the AudioClip loader
/// with Assets. Called once at start-up (and by tests), before templates are loaded.
void RegisterAudioComponents();

}  // namespace engine
