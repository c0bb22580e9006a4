#include "game/hazards/parallel_bg.h"

#include "engine/core/asset_errors.h"
#include "engine/render/parallax_layer.h"
#include "game/run/stickman.h"

namespace game {

void ParallelBG::Fields(engine::FieldVisitor& v) {
    v("speed", speed);
}

void ParallelBG::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("last_pos", last_pos_);
}

void ParallelBG::Validate(engine::AssetErrors& errors) const {
    if (GetComponentInParent<engine::ParallaxLayer>() ||
        GetComponentInChildren<engine::ParallaxLayer>(true)) {
        errors.AddField("speed",
                        "this layer is already moved by a ParallaxLayer (on it, above or "
                        "below it); one layer takes one of the two");
    }
}

void ParallelBG::Update() {
    Stickman* figure = Stickman::instance.get();
    if (!figure) return;
    const engine::Vec3 now = figure->transform()->position();
    // A zero previous position means none yet (the first frame, or a figure exactly at the
    // origin last frame): only record it.
    if (last_pos_ != engine::Vec3(0)) {
        engine::Transform* own = transform();
        own->set_position(own->position() + (last_pos_ - now) * speed * engine::Time::delta_time());
    }
    last_pos_ = now;
}

}  // namespace game
