/*
 * Tells the ComponentRegistry about the component types used for drawing and then adds the loaders
 * for sprites and animator states.
 */
#include "engine/render/render_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/animator.h"
#include "engine/render/art_gallery.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/tween_animation.h"

namespace engine {

void RegisterRenderComponents() {
    // Register is given the type itself, so a further component needs both its header included
    // above and a line of its own in this list.
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<TextMesh>();
    ComponentRegistry::Register<LineRenderer>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<TweenAnimation>();
    ComponentRegistry::Register<ArtGallery>();
    ComponentRegistry::Register<ParallaxLayer>();
    RegisterSpriteLoader();
    RegisterAnimatorStatesLoader();
}

}  // namespace engine
