#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "game/hazards/bomb_reactive_force.h"
#include "game/hazards/home_intro.h"
#include "game/hazards/stick_vehicle.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "tests/game/hazards/prop_test_support.h"
#include "tests/game/screens/flow_test.h"

namespace {

using engine::Vec3;
using game::HomeIntro;

std::string Demo(const std::string& bomb_points) {
    return R"({"name": "demo", "children": [
      {"name": "candestroy"},
      {"name": "spawn", "transform": {"position": [-10, 2, 0]}},
      {"name": "b1", "transform": {"position": [6, 0, 0]}},
      {"name": "b2", "transform": {"position": [9, 0, 0]}},
      {"name": "intro", "components": [{"type": "HomeIntro", "candestroy": "candestroy", "spawn_pos": "spawn",
        "stick_vehicles": ["templates/vehicles/chair.json"], "bomb_template": "templates/hazards/bomb_reactive.json",
        "bomb_pos": )" +
           bomb_points + R"(}]}]})";
}

// The home scene (with its run container), plus a demo built from template text.
class HomeIntroTest : public flow_test::FlowTest {
public:
    HomeIntro* MakeDemo(const std::string& bomb_points) {
        engine::GameObject* root =
            props_test::PropTest::Template(Demo(bomb_points), "test/demo.json")
                .Instantiate(nullptr, &errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.messages().front());
        demo = root;
        return root->transform()->Find("intro")->GetComponent<HomeIntro>();
    }
    engine::Transform* Container() { return demo->transform()->Find("candestroy"); }
    int Bombs() {
        return static_cast<int>(engine::FindObjectsOfType<game::BombReactiveForce>().size());
    }
    engine::GameObject* demo = nullptr;
};

TEST_F(HomeIntroTest, AReplayEmptiesBothContainersOneChildPerFrameBeforeANewVehicle) {
    HomeIntro* intro = MakeDemo("[]");
    Frames(1);  // its first frame starts a demo at once
    RealSeconds(0.5);
    intro->Replay();  // ...stopped here; the containers get leftovers to clear
    for (int i = 0; i < 3; ++i) engine().world().CreateGameObject("debris", Container());
    for (int i = 0; i < 2; ++i) engine().world().CreateGameObject("smoke", ui().pool.get());
    const int in_demo = Container()->child_count();
    const int in_pool = ui().pool->child_count();
    ASSERT_GE(in_demo, 3);

    // Each frame takes one child: first from the demo's container, then from the run's.
    std::vector<int> left;
    for (int frame = 0; frame < in_demo + in_pool + 2; ++frame) {
        left.push_back(Container()->child_count() + ui().pool->child_count());
        Frames(1);
    }
    for (int k = 1; k < in_demo + in_pool; ++k)
        EXPECT_EQ(left[k], left[k - 1] - 1) << "frame " << k;
    // Then the new vehicle, alone in its container, in demo mode, at the spawn point.
    ASSERT_EQ(Container()->child_count(), 1);
    auto* pairing = Container()->GetChild(0)->GetComponent<game::StickVehicle>();
    ASSERT_NE(pairing, nullptr);
    EXPECT_TRUE(pairing->is_home_intro);
    EXPECT_NEAR(pairing->transform()->position().x, -10, 1e-4);
    EXPECT_EQ(ui().pool->child_count(), 0);  // no bomb points, no bombs
    EXPECT_EQ(Bombs(), 0);
}

TEST_F(HomeIntroTest, OneBombIsThrownInAboveEachPoint) {
    MakeDemo(R"(["b1", "b2"])");
    Frames(3);
    ASSERT_EQ(Bombs(), 2);
    for (game::BombReactiveForce* bomb : engine::FindObjectsOfType<game::BombReactiveForce>()) {
        EXPECT_EQ(bomb->transform()->parent(), ui().pool.get());
        const Vec3 p = bomb->transform()->position();
        EXPECT_TRUE(std::abs(p.x - 6) < 1.5f || std::abs(p.x - 9) < 1.5f) << p.x;
        EXPECT_GE(p.y, 0.5f);
    }
}

TEST_F(HomeIntroTest, StopWithoutADemoVehicleOnlyResetsTimeAndHides) {
    HomeIntro* intro = MakeDemo("[]");
    engine::GameObject* keep = engine().world().CreateGameObject("keep", ui().pool.get());
    engine::Ref<engine::GameObject> keep_ref(keep);
    engine::Time::set_time_scale(0.2f);
    // Stopped before its first frame: no demo has been built.
    intro->Stop();
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
    EXPECT_FALSE(intro->game_object()->active_self());
    EXPECT_TRUE(keep_ref);
    EXPECT_EQ(Container()->child_count(), 0);
}

// The demo plays out (drive, crash, bombs) without a single saved value changing, and a real
// run afterwards shows its pose arrows although the demo's pairing was the last one made.
TEST_F(HomeIntroTest, TheDemoLeavesTheSavedGameAloneAndARunItsPoseArrows) {
    const auto before = store().Entries();
    MakeDemo(R"(["b1", "b2"])");
    RealSeconds(8);
    ASSERT_TRUE(game::StickVehicle::instance);
    EXPECT_TRUE(game::StickVehicle::instance->is_home_intro);
    const auto after = store().Entries();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].int_value, before[i].int_value) << before[i].key;
        EXPECT_EQ(after[i].string_value, before[i].string_value) << before[i].key;
    }

    game::IngamePopup* hud = ui().IngamePopup.get();
    hud->Show();
    hud->UpdateBtnPose();
    RealSeconds(1.2);
    EXPECT_TRUE(hud->btn_pre->active_self());
    EXPECT_TRUE(hud->btn_next->active_self());
}

}  // namespace
