/*
 * Builds and clears the demo behind the home screen. Start and Replay lead to one sequence that
 * first empties the demo and run containers over several frames, then places a random vehicle and
 * throws in the bombs. Replay cancels a sequence still under way, so two never build at once. Stop
 * clears the figure and vehicle and hides the object; a later Replay shows it again.
 */
#include "game/hazards/home_intro.h"

#include "engine/core/asset_errors.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

engine::Transform* RunContainer() {
    UIController* controller = UIController::instace.get();
    return controller ? controller->pool.get() : nullptr;
}

// The ride is reached through the pairing, which itself is left alone here; under the demo
// container it goes with the other children.
void DestroyFigureAndRide() {
    if (StickVehicle* pairing = StickVehicle::instance.get()) {
        if (Vehicle* ride = pairing->vehicle.get()) engine::Destroy(ride->game_object());
    }
    if (Stickman* figure = Stickman::instance.get()) engine::Destroy(figure->game_object());
}

}  // namespace

void HomeIntro::Fields(engine::FieldVisitor& v) {
    v("candestroy", candestroy);
    v("spawn_pos", spawn_pos);
    v("stick_vehicles", stick_vehicles);
    v("bomb_template", bomb_template);
    v("bomb_pos", bomb_pos);
}

void HomeIntro::Actions(engine::ActionVisitor& a) {
    a("Replay", [this] { Replay(); });
    a("Stop", [this] { Stop(); });
}

void HomeIntro::Validate(engine::AssetErrors& errors) const {
    if (!candestroy) errors.AddField("candestroy", "no container set");
    if (!spawn_pos) errors.AddField("spawn_pos", "no spawn point set");
    if (stick_vehicles.empty()) errors.AddField("stick_vehicles", "no vehicle to pick from");
    for (std::size_t i = 0; i < stick_vehicles.size(); ++i) {
        if (!stick_vehicles[i])
            errors.AddField("stick_vehicles[" + std::to_string(i) + "]", "not set");
    }
    // A missing bomb is an error only when there are points to throw it at.
    if (!bomb_pos.empty() && !bomb_template)
        errors.AddField("bomb_template", "bomb points but no bomb");
}

void HomeIntro::Start() {
    Replay();
}

void HomeIntro::Replay() {
    // The level list may bring the demo back after a Stop hid it.
    if (!game_object()->active_self()) game_object()->SetActive(true);
    // A run still emptying the containers would otherwise go on and build a second demo beside the
    // new one.
    replay_.Stop();
    replay_ = StartSequence(IEReplay());
}

engine::Sequence HomeIntro::IEReplay() {
    // One child per frame, as the demo's debris may be many.
    while (candestroy && candestroy->child_count() > 0) {
        engine::Destroy(candestroy->GetChild(0)->game_object());
        co_await engine::NextFrame{};
    }
    // The container is looked up anew on each pass, so the loop also ends if it disappears during
    // a wait.
    while (engine::Transform* pool = RunContainer()) {
        if (pool->child_count() == 0) break;
        engine::Destroy(pool->GetChild(0)->game_object());
        co_await engine::NextFrame{};
    }
    // Catches a figure or ride that sits outside both containers.
    DestroyFigureAndRide();

    if (!stick_vehicles.empty()) {
        // The index relies on Range leaving out its upper bound: with 3 vehicles, pick must be 0,
        // 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(stick_vehicles.size()));
        if (const engine::Prefab* ride = stick_vehicles[pick].get()) {
            engine::GameObject* copy = ride->Instantiate(candestroy.get());
            if (spawn_pos) copy->transform()->set_position(spawn_pos->position());
            // Before its first frame, so that it seats its rider in demo mode and drives off.
            if (auto* pairing = copy->GetComponent<StickVehicle>()) pairing->is_home_intro = true;
        }
    }

    for (const auto& at : bomb_pos) {
        if (!at || !bomb_template) continue;
        // Placed in the run container, so the next replay clears the bombs with its second loop.
        engine::GameObject* bomb = bomb_template->Instantiate(RunContainer());
        if (auto* body = bomb->GetComponent<engine::Rigidbody2D>()) {
            body->set_angular_velocity(static_cast<float>(engine::Random::Range(-1000, 1000)));
            body->set_velocity(engine::Vec2(static_cast<float>(engine::Random::Range(-5, 5)),
                                            static_cast<float>(engine::Random::Range(0, 5))));
        }
        engine::Transform* t = bomb->transform();
        // Height, spin and speed are drawn separately for each bomb, so no two replays scatter
        // them in quite the same way.
        t->set_position(at->position() +
                        engine::Vec3(0, 1, 0) * static_cast<float>(engine::Random::Range(1, 5)));
        t->set_local_scale(engine::Vec3(1));
        t->set_euler_angles(
            engine::Vec3(0, 0, static_cast<float>(engine::Random::Range(-360, 360))));
    }
    // A replay may start while the last demo is still in slow motion; the new one begins at full
    // speed.
    engine::Time::set_time_scale(1);
}

void HomeIntro::Stop() {
    engine::Time::set_time_scale(1);
    // The ride goes first, as it is found through the pairing. Unlike a replay, this destroys the
    // pairing directly.
    if (StickVehicle* pairing = StickVehicle::instance.get()) {
        if (Vehicle* ride = pairing->vehicle.get()) engine::Destroy(ride->game_object());
        engine::Destroy(pairing->game_object());
    }
    if (Stickman* figure = Stickman::instance.get()) engine::Destroy(figure->game_object());
    game_object()->SetActive(false);
}

}  // namespace game
