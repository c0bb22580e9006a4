/*
 * Moves and scales a backdrop from the main camera's position and zoom. OnEnable and LateUpdate
 * both go through Follow, which works out the place from scratch on each call, so no drift builds
 * up.
 */
#include "engine/render/parallax_layer.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

void ParallaxLayer::Fields(FieldVisitor& v) {
    v("factor", factor);
    v("offset", offset);
    v("tile_width", tile_width);
    v("reference_size", reference_size);
}

// Placed at once, so that the first frame drawn already shows it where it belongs.
void ParallaxLayer::OnEnable() { LateUpdate(); }

void ParallaxLayer::LateUpdate() {
    if (Camera* camera = Camera::main()) {
        const Vec3 p = camera->transform()->position();
        Follow(Vec2(p.x, p.y), camera->orthographic_size());
    }
}

void ParallaxLayer::Follow(Vec2 camera_position, float camera_size) {
    const float scale =
        reference_size > 0 && camera_size > 0 ? camera_size / reference_size : 1.0f;
    Vec2 p = camera_position * factor + offset * scale;
    const float tile = tile_width * scale;
    // With the camera at 33, p.x at 16.5 and tiles of 10, 1.65 rounds to 2 and the layer lands at
    // 36.5, within half a tile of the camera.
    if (tile > 0) p.x += std::round((camera_position.x - p.x) / tile) * tile;
    Transform* t = transform();
    t->set_position(Vec3(p, t->position().z));
    if (reference_size > 0 && t->local_scale().x != scale) t->set_local_scale(Vec3(scale, scale, 1));
}

}  // namespace engine
