#pragma once

namespace engine {

/// Registers every world-rendering component type with the ComponentRegistry (Camera,
/// SpriteRenderer, TextMesh, LineRenderer, ParticleSystem, Animator, TweenAnimation,
/// ArtGallery) and the Sprite and AnimatorStates asset loaders. Call once at start-up.
void RegisterRenderComponents();

}  // namespace engine
