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
}

// Placed at once, so that the first frame drawn already shows it where it belongs.
void ParallaxLayer::OnEnable() { LateUpdate(); }

void ParallaxLayer::LateUpdate() {
    if (Camera* camera = Camera::main()) {
        const Vec3 p = camera->transform()->position();
        Follow(Vec2(p.x, p.y));
    }
}

void ParallaxLayer::Follow(Vec2 camera_position) {
    Vec2 p = camera_position * factor + offset;
    if (tile_width > 0) p.x += std::round((camera_position.x - p.x) / tile_width) * tile_width;
    Transform* t = transform();
    t->set_position(Vec3(p, t->position().z));
}

}  // namespace engine
