#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/wheel_joint_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/hazards/vehicle.h"
#include "game/run/stickman.h"
#include "tests/support_game/game_test.h"

namespace hazards_test {

/// How a hand-built test vehicle is made.
struct VehicleSpec {
    engine::Vec2 position{0};
    float rotation = 0;
    float mass = 5;
    /// The jointed wheel; without it the body's velocity is exactly what code gave it.
    bool wheel = true;
    /// Adds a second wheel without a body of its own ("hubcap_wheel").
    bool body_less_wheel = false;
};

/// A game engine plus a small vehicle built in code, floating without gravity or drag so that
/// every velocity it reads was put there by the vehicle's own code:
///
///   vehicle (Vehicle, Rigidbody2D, 2 x 1 box, WheelJoint2D to "wheel" unless told otherwise)
///     wheel (Rigidbody2D, circle r 0.4, at (-1, -0.6))   sprite
///     piece (disabled box, at (1, 0.5))                  bolt (disabled box, at (0.2, 0))
///     hood  (disabled box; in deactive_after_impact)
///     impact_par, dead_par (inactive)
class VehicleTest : public testing_support::GameTest {
public:
    engine::World& world() { return *engine::World::current(); }

    game::Vehicle* MakeVehicle(const VehicleSpec& how) {
        engine::GameObject* root = world().CreateGameObject("vehicle");
        root->set_tag("vehicle");
        root->transform()->set_position(engine::Vec3(how.position, 0));
        root->transform()->set_local_euler_angles(engine::Vec3(0, 0, how.rotation));
        auto* body = root->AddComponent<engine::Rigidbody2D>();
        body->set_mass(how.mass);
        body->set_gravity_scale(0);
        body->set_angular_drag(0);
        root->AddComponent<engine::BoxCollider2D>()->set_size(engine::Vec2(2, 1));

        if (how.wheel) {
            engine::GameObject* wheel = Child(root, "wheel", engine::Vec2(-1, -0.6f));
            wheel->set_tag("vehicle");
            auto* wheel_body = wheel->AddComponent<engine::Rigidbody2D>();
            wheel_body->set_gravity_scale(0);
            wheel->AddComponent<engine::CircleCollider2D>()->set_radius(0.4f);
            Child(wheel, "sprite", engine::Vec2(0))->AddComponent<engine::SpriteRenderer>();
            auto* axle = root->AddComponent<engine::WheelJoint2D>();
            axle->set_anchor(engine::Vec2(-1, -0.6f));
            axle->set_connected_body(wheel_body);
        }
        if (how.body_less_wheel) {
            Child(root, "hubcap_wheel", engine::Vec2(1, -0.6f))
                ->AddComponent<engine::SpriteRenderer>();
        }

        engine::GameObject* piece = Child(root, "piece", engine::Vec2(1, 0.5f));
        Piece(piece);
        Piece(Child(piece, "bolt", engine::Vec2(0.2f, 0)));
        engine::GameObject* hood = Child(root, "hood", engine::Vec2(0, 0.5f));
        Piece(hood);
        engine::GameObject* impact_par = Child(root, "impact_par", engine::Vec2(0));
        impact_par->SetActive(false);
        engine::GameObject* dead_par = Child(root, "dead_par", engine::Vec2(0));
        dead_par->SetActive(false);

        auto* vehicle = root->AddComponent<game::Vehicle>();
        engine::AssetErrors errors;
        vehicle->par_break_part = engine::AssetRef<engine::Prefab>(
            "templates/effects/spark.json",
            engine::Assets::Load<engine::Prefab>("templates/effects/spark.json", errors));
        vehicle->break_force = 3;
        vehicle->impact_par = impact_par;
        vehicle->dead_par = dead_par;
        vehicle->deactive_after_impact = {hood};
        return vehicle;
    }

    /// A static box 1 x 3 at `position` with `tag`, solid or a trigger.
    engine::GameObject* Obstacle(const std::string& name, engine::Vec2 position,
                                 const std::string& tag, bool trigger) {
        engine::GameObject* g = world().CreateGameObject(name);
        g->set_tag(tag);
        g->transform()->set_position(engine::Vec3(position, 0));
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->set_size(engine::Vec2(1, 3));
        box->set_is_trigger(trigger);
        return g;
    }

    /// A stand-in for the current run's figure: only its place and its run figures are read.
    /// Built detached, so none of the figure's own set-up runs.
    game::Stickman* MakeRider(engine::Vec2 position) {
        engine::GameObject* g = world().CreateDetached("stickman");
        g->transform()->set_position(engine::Vec3(position, 0));
        auto* rider = g->AddComponent<game::Stickman>();
        game::Stickman::instance = rider;
        return rider;
    }

    void Clear(std::initializer_list<engine::GameObject*> objects) {
        for (engine::GameObject* g : objects) world().Destroy(g);
        Frames(1);
    }

    /// Runs frames until `done` holds, at most `max_frames`.
    void FramesUntil(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames && !done(); ++i) Frames(1);
    }

    static engine::Transform* wheel(game::Vehicle* v) { return v->transform()->Find("wheel"); }
    static engine::Transform* wheel_sprite(game::Vehicle* v) {
        return v->transform()->Find("wheel/sprite");
    }
    static engine::Collider2D* piece_collider(game::Vehicle* v) {
        return v->transform()->Find("piece")->game_object()->GetComponent<engine::Collider2D>();
    }

private:
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name,
                              engine::Vec2 local) {
        engine::GameObject* g = world().CreateGameObject(name, parent->transform());
        g->transform()->set_local_position(engine::Vec3(local, 0));
        return g;
    }
    static void Piece(engine::GameObject* g) {
        g->set_tag("vehicle");
        auto* box = g->AddComponent<engine::BoxCollider2D>();
        box->set_size(engine::Vec2(0.5f, 0.5f));
        box->set_enabled(false);
        g->AddComponent<engine::SpriteRenderer>();
    }
};

}  // namespace hazards_test
