/*
 * Gives the physics tests a shared fixture and a component that records contacts. PhysicsTest
 * names a few layers, adds a PhysicsWorld to the engine and offers helpers that make a ground or a
 * box and run the simulation. ContactLog goes on an object under test and keeps counts, the latest
 * collision or trigger, and a text list of contacts that began or ended.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/wheel_joint_2d.h"
#include "tests/support/engine_test.h"

namespace physics_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

/// A fresh engine with a physics world. Steps(n) runs n frames of exactly one physics step.
class PhysicsTest : public testing_support::EngineTest {
public:
    // The base SetUp comes first because engine() is used below. Layers are named before the world
    // is made, so names in the settings can already be found. Settings() is virtual and called
    // here rather than in a constructor, so a subclass's override takes effect.
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterPhysicsComponents();
        engine::Layers::SetName(9, "stickman");
        engine::Layers::SetName(10, "ground");
        engine::Layers::SetName(11, "Triggers");
        engine::Layers::SetName(12, "vehicle");
        engine::Layers::SetName(13, "debris");
        physics_ = engine().AddSystem(std::make_unique<engine::PhysicsWorld>(Settings()));
    }
    void TearDown() override {
        // Layer names are static and outlive the engine, so they are reset for the next test,
        // along with names a test has added itself.
        EngineTest::TearDown();
        engine::Layers::Reset();
    }
    virtual engine::PhysicsSettings Settings() { return {}; }

    // Simulated time is count times 0.02 s, so Steps(50) is one second.
    void Steps(int count) { engine().RunFrames(count, 0.02); }

    /// A static ground: an edge from x = -50 to 50 at y = 0 (written right to left).
    GameObject* Ground(float y = 0) {
        GameObject* g = Make("ground");
        // The height goes into the transform and the points stay local, so Ground(4.2f) lifts the
        // whole edge to y = 4.2. The object gets no Rigidbody2D.
        g->transform()->set_position(Vec3(0, y, 0));
        g->AddComponent<engine::EdgeCollider2D>()->set_points({{50, 0}, {-50, 0}});
        return g;
    }
    /// A dynamic 1 x 1 box of mass 1 at `p`.
    GameObject* Box(const std::string& name, Vec2 p, float mass = 1) {
        GameObject* g = Make(name);
        g->transform()->set_position(Vec3(p, 0));
        auto* rb = g->AddComponent<engine::Rigidbody2D>();
        rb->set_mass(mass);
        // The collider keeps its default size, and tests count on it: a box at rest on Ground()
        // has its centre at 0.5.
        g->AddComponent<engine::BoxCollider2D>();
        return g;
    }

    // The engine owns the world through the unique_ptr given to AddSystem; this pointer just
    // refers to it and is not to be deleted or used after TearDown.
    engine::PhysicsWorld* physics_ = nullptr;
};

/// Counts every contact call its object hears.
class ContactLog : public engine::Component {
    ENGINE_COMPONENT(ContactLog)

public:
    int enter = 0, stay = 0, exit = 0;
    int trigger_enter = 0, trigger_stay = 0, trigger_exit = 0;
    // Beginnings and ends in the order they arrive, as "enter:ground". Stay calls are left out, as
    // they would fill the list while a contact lasts.
    std::vector<std::string> calls;
    engine::Collision2D last;
    engine::Collider2D* last_trigger = nullptr;

    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        ++enter;
        last = c;
        Note("enter", c.collider);
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override {
        ++stay;
        last = c;
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        ++exit;
        last = c;
        Note("exit", c.collider);
    }
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        ++trigger_enter;
        last_trigger = other;
        Note("trigger_enter", other);
    }
    void OnTriggerStay2D(engine::Collider2D* other) override {
        ++trigger_stay;
        last_trigger = other;
    }
    void OnTriggerExit2D(engine::Collider2D* other) override {
        ++trigger_exit;
        last_trigger = other;
        Note("trigger_exit", other);
    }

private:
    // A null collider is written as "?", so a contact with no collider to name is still recorded.
    void Note(const char* what, engine::Collider2D* other) {
        calls.push_back(std::string(what) + ":" + (other ? other->name() : "?"));
    }
};

}  // namespace physics_test
