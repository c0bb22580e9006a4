#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "game/hazards/door.h"
#include "game/hazards/ironman.h"
#include "game/hazards/venom_spaceship.h"
#include "game/run/camera_follow.h"
#include "game/screens/level_popup.h"
#include "tests/game/hazards/prop_test_support.h"
#include "tests/game/screens/flow_test.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class PropTemplatesTest : public props_test::PropTest {};

bool AnyContains(const std::vector<std::string>& messages, const std::string& part) {
    for (const auto& m : messages) {
        if (m.find(part) != std::string::npos) return true;
    }
    return false;
}

// Each row: one prop with one bad value, and the start of what the designer is told.
TEST_F(PropTemplatesTest, BadPropValuesAreRejectedNamingFileObjectAndField) {
    struct Bad {
        const char* components;
        const char* where;
    };
    const Bad kBad[] = {
        {R"([{"type": "Movement", "distance": -2, "speed": 1}])",
         "Movement.distance: must be 0 or more"},
        {R"([{"type": "Movement", "distance": 2, "speed": -1}])",
         "Movement.speed: must be above 0"},
        {R"([{"type": "Movement", "distance": 2, "speed": 0}])", "Movement.speed: must be above 0"},
        {R"([{"type": "Movement", "distance": 2, "speed": 1, "delay": -1}])",
         "Movement.delay: must be 0 or more"},
        {R"([{"type": "BoxCollider2D", "is_trigger": true}, {"type": "Speedup", "speed": -5}])",
         "Speedup.speed: must be 0 or more"},
        {R"([{"type": "BoxCollider2D"}, {"type": "Speedup", "speed": 5}])",
         "needs a trigger collider"},
        {R"([{"type": "LineRenderer"}, {"type": "Hammer", "line": "prop_7"}])",
         "Hammer.hammer: no chain end"},
        {R"([{"type": "Hammer", "hammer": "prop_7"}])", "Hammer.line: no chain line"},
        {R"([{"type": "Saw", "idle": "audio/saw_idle.json"}])", "Saw.active: no clip set"},
        {R"([{"type": "Door", "duration": 0}])", "Door.duration: must be above 0"},
        {R"([{"type": "Ironman", "fire_count": -1}])", "Ironman.fire_count: must be 0 or more"},
        {R"([{"type": "VenomSpaceship"}])", "VenomSpaceship.line: no beam set"},
        {R"([{"type": "ButtonCollider"}])", "needs a collider"},
        {R"([{"type": "ParallaxLayer"}, {"type": "ParallelBG", "speed": 2}])",
         "ParallelBG.speed: this layer is already moved"},
    };
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.components);
        const std::string text =
            std::string(R"({"name": "level", "children": [{"name": "prop_7", "components": )") +
            b.components + "}]}";
        const std::vector<std::string> errors = Errors(text, "levels/broken.json");
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(AnyContains(errors, "levels/broken.json: /level/prop_7: ")) << errors.front();
        EXPECT_TRUE(AnyContains(errors, b.where)) << errors.front();
    }
    // A drifting layer inside a backdrop layer is moved twice as well.
    EXPECT_TRUE(AnyContains(Errors(R"({"name": "sky", "components": [{"type": "ParallaxLayer"}],
        "children": [{"name": "clouds", "components": [{"type": "ParallelBG", "speed": 1}]}]})"),
                            "already moved by a ParallaxLayer"));
}

TEST_F(PropTemplatesTest, EveryPropTemplateAndTheSandboxLevelLoadCleanly) {
    const char* kFiles[] = {
        "templates/hazards/ironman.json",        "templates/hazards/venom_spaceship.json",
        "templates/props/sliding_platform.json", "templates/props/boost_pad.json",
        "templates/props/wind_zone.json",        "templates/props/saw.json",
        "templates/props/hammer.json",           "templates/props/button_door.json",
        "templates/props/cloud_layer.json",      "levels/sandbox_props.json"};
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        engine::AssetErrors load_errors;
        auto prefab = engine::Assets::Load<engine::Prefab>(file, load_errors);
        ASSERT_TRUE(prefab);
        prefab->BuildDetached(load_errors);
        EXPECT_TRUE(load_errors.empty()) << load_errors.messages().front();
    }
}

// The attackers wake for the figure's segments only: a vehicle passing through a zone must
// neither wake them nor take the zone for an obstacle and break up.
TEST_F(PropTemplatesTest, OnlyTheFiguresSegmentsMeetTheAttackersZones) {
    for (const char* file :
         {"templates/hazards/ironman.json", "templates/hazards/venom_spaceship.json"}) {
        SCOPED_TRACE(file);
        const int zone = Spawn(file)->layer();
        EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(
            zone, engine::LayerMask::NameToLayer("stickman")));
        for (const char* other : {"vehicle", "debris", "ground", "MapObject"}) {
            EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(
                zone, engine::LayerMask::NameToLayer(other)))
                << other;
        }
    }
}

// A press on the button's cap goes through the input layer (UI first, then the collider under
// the pointer) and runs the wired calls: the door sinks open, a second press closes it.
TEST_F(PropTemplatesTest, PressingTheButtonOpensAndClosesItsDoor) {
    engine::GameObject* camera = world().CreateGameObject("Main Camera");
    camera->set_tag("MainCamera");
    camera->transform()->set_position(Vec3(0, 0, -10));
    camera->AddComponent<engine::Camera>()->set_orthographic_size(10);
    engine::GameObject* prop = Spawn("templates/props/button_door.json");
    game::Door* door = prop->GetComponentInChildren<game::Door>();
    const float closed_y = door->transform()->position().y;
    Frames(2);

    Tap("cap");
    EXPECT_TRUE(door->is_open());
    RealSeconds(1);
    EXPECT_NEAR(door->transform()->position().y, closed_y - 7.8f, 1e-3);

    Tap("cap");
    EXPECT_FALSE(door->is_open());
    RealSeconds(1);
    EXPECT_NEAR(door->transform()->position().y, closed_y, 1e-3);
}

// A crate dropped onto a relay block: its landing fires the wired call once (a contact that
// goes on fires nothing more); a relay with nothing wired simply does nothing.
TEST_F(PropTemplatesTest, ASolidContactFiresTheRelaysWiredCallOnce) {
    engine::GameObject* scene = Build(R"({"name": "scene", "children": [
      {"name": "relay", "transform": {"position": [0, 0, 0]},
       "components": [{"type": "BoxCollider2D", "size": [4, 1]},
                      {"type": "CollisionObject", "on_collision": [{"target": "gate", "component": "Door", "action": "Toggle"}]}]},
      {"name": "silent", "transform": {"position": [10, 0, 0]},
       "components": [{"type": "BoxCollider2D", "size": [4, 1]}, {"type": "CollisionObject"}]},
      {"name": "crate", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]},
      {"name": "crate2", "transform": {"position": [10, 3, 0]},
       "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]},
      {"name": "gate", "components": [{"type": "Door", "open_offset": [0, 2], "duration": 0.1}]}
    ]})");
    game::Door* gate = scene->transform()->Find("gate")->GetComponent<game::Door>();
    RealSeconds(2);                // lands after about 0.6 s, then rests on the block
    EXPECT_TRUE(gate->is_open());  // toggled once: a second call would have closed it again
    EXPECT_LT(scene->transform()->Find("crate2")->position().y, 1.1f);  // landed too
}

class AttackerCleanupTest : public flow_test::FlowTest {};

// Attackers fly off with the camera and rest under the run container: a new level clears them.
TEST_F(AttackerCleanupTest, SpawnLevelDestroysLiveAttackersWhereverTheyAre) {
    engine::GameObject* drone = Spawn("templates/hazards/ironman.json", ui().pool.get());
    engine::GameObject* saucer =
        Spawn("templates/hazards/venom_spaceship.json", game::CameraFollow::instance->transform());
    engine::Ref<engine::GameObject> drone_ref(drone), saucer_ref(saucer);
    ui().LevelPopup->SpawnLevel();
    Frames(1);
    EXPECT_FALSE(drone_ref);
    EXPECT_FALSE(saucer_ref);
    RealSeconds(0.5);  // the level arrives after them and holds none (level 0 has none)
    EXPECT_EQ(engine::FindObjectOfType<game::Ironman>(), nullptr);
}

}  // namespace
