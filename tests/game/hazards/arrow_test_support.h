#pragma once

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/hazards/arrow.h"
#include "tests/game/run/run_test.h"

namespace hazards_test {

/// The run sandbox (level 0, the figure standing on its marker at (0, 12) on the tower, the
/// in-game screen) plus helpers to place arrows, walls and stand-in segments around it.
class ArrowTest : public run_test::RunTest {
public:
    engine::World& world() { return *engine::World::current(); }

    /// An arrow template ("templates/hazards/arrow.json") at `position`, pointing along +x.
    game::Arrow* ArrowAt(engine::Vec2 position,
                         const std::string& path = "templates/hazards/arrow.json") {
        engine::GameObject* go = Spawn(path);
        if (!go) return nullptr;
        go->transform()->set_position(engine::Vec3(position, 0));
        return go->GetComponent<game::Arrow>();
    }

    /// A static box: `size` at `position`, with `tag` and `layer`, solid or a trigger.
    engine::GameObject* Box(const std::string& name, engine::Vec2 position, engine::Vec2 size,
                            const std::string& tag, const std::string& layer, bool trigger) {
        engine::GameObject* g = world().CreateGameObject(name);
        g->set_tag(tag);
        g->set_layer(engine::LayerMask::NameToLayer(layer));
        g->transform()->set_position(engine::Vec3(position, 0));
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->set_size(size);
        box->set_is_trigger(trigger);
        return g;
    }

    /// A floating stand-in segment: a dynamic 0.6 x 2 box tagged "bone" on the figure's layer,
    /// without gravity.
    engine::GameObject* Segment(const std::string& name, engine::Vec2 position) {
        engine::GameObject* g = Box(name, position, engine::Vec2(0.6f, 2), "bone", "stickman", false);
        auto* body = g->AddComponent<engine::Rigidbody2D>();
        body->set_gravity_scale(0);
        return g;
    }

    /// The head segment of the standing figure.
    engine::Transform* head() { return figure().head.get(); }
    static engine::Vec2 Planar(const engine::Vec3& v) { return {v.x, v.y}; }

    /// Runs frames until `done` holds, at most `max_frames`; true when it held.
    bool FramesUntil(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

}  // namespace hazards_test
