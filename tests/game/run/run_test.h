#pragma once

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/core/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/text.h"
#include "game/data/achievement_data.h"
#include "game/data/mission_data.h"
#include "game/run/a_sound.h"
#include "game/run/bone.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

namespace run_test {

/// A run on foot in the sandbox scene: level 0 in the run container, a figure on its marker
/// and the in-game screen open.
class RunTest : public testing_support::GameTest {
public:
    /// Loads the sandbox and lets its first frames run (the figure stands, the skins settle).
    void LoadSandbox() {
        engine().scenes().LoadSceneFileNow("scenes/run_sandbox.json");
        Frames(3);
    }

    /// A figure, the in-game screen and a bare game controller, with no level and no gravity:
    /// a launched figure floats, touching nothing. Returns the in-game screen's object.
    engine::GameObject* SpawnFloatingRun() {
        engine::PhysicsWorld::current()->set_gravity(engine::Vec2(0));
        Spawn("templates/stickman.json");
        engine::GameObject* hud_object = Spawn("templates/screens/ingame_popup.json");
        engine::GameObject* controller = engine().world().CreateDetached("UIController");
        auto* ui = controller->AddComponent<game::UIController>();
        ui->IngamePopup = hud_object->GetComponent<game::IngamePopup>();
        ui->pool = engine().world().CreateGameObject("pool")->transform();
        engine::AssetErrors errors;
        ui->MissionData = {game::MissionData::kPath, engine::Assets::Load<game::MissionData>(
                                                         game::MissionData::kPath, errors)};
        ui->AchievementData = {
            game::AchievementData::kPath,
            engine::Assets::Load<game::AchievementData>(game::AchievementData::kPath, errors)};
        engine().world().PlaceInScene(controller);
        RealSeconds(0.2);
        return hud_object;
    }

    game::Stickman& figure() { return *game::Stickman::instance; }
    game::IngamePopup& hud() { return *game::UIController::instace->IngamePopup; }
    game::Bone& bone(engine::Transform* segment) { return *segment->GetComponent<game::Bone>(); }
    engine::Rigidbody2D& body(engine::Transform* segment) {
        return *segment->GetComponent<engine::Rigidbody2D>();
    }

    /// How often a clip has been played so far.
    int Plays(const std::string& clip) { return engine::AudioSystem::current()->PlayCount(clip); }
    /// Plays of any clip whose name starts with `prefix` ("ouch", "hit").
    int PlaysOf(const std::string& prefix) {
        int count = 0;
        for (const auto& play : engine::AudioSystem::current()->plays()) {
            if (play.clip.rfind(prefix, 0) == 0) ++count;
        }
        return count;
    }
};

}  // namespace run_test
