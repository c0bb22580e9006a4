// Temporary tuning probe (not part of the suite): prints each vehicle's run into level 0.
#include <cstdio>
#include "engine/core/log.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/data/vehicle.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/scenes/level_launcher.h"
#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

class TuneProbe : public testing_support::GameTest {};

TEST_F(TuneProbe, Runs) {
    // Number 0 is skipped. Every other vehicle gets a restarted engine, with its number stored
    // before the launch so that the level starts with it.
    for (int n = 1; n < game::kVehicleCount; ++n) {
        RestartEngine();
        store().SetInt("vehicle_use", n);
        ASSERT_TRUE(game::LaunchLevel(engine(), 0));
        Frames(90);
        auto* hud = game::UIController::instace->IngamePopup.get();
        hud->BtnStartDown();
        RealSeconds(1.0);
        hud->BtnStartUp();
        game::StickVehicle* p = game::StickVehicle::instance.get();
        game::Vehicle* v = p->vehicle.get();
        float t = 0, vmax = 0, ledge_v = -1;
        engine::Vec2 vel(0);
        // The velocity is read before each frame, so after the loop it still holds the speed just
        // before the impact. A vehicle that never finishes its impact ends the loop at 12 s, or
        // about 720 frames.
        while (!v->impact_completed && t < 12) {
            vel = v->myrig()->velocity();
            Frames(1);
            t += 1.0f / 60;
            vmax = std::max(vmax, glm::length(vel));
            // Taken once, on the first frame past x = 8; -1 in the output means the vehicle never
            // got there.
            if (ledge_v < 0 && v->transform()->position().x > 8) ledge_v = glm::length(vel);
        }
        // The place is kept from the moment of impact, while the score is read after 4 more
        // seconds.
        const float x = v->transform()->position().x;
        RealSeconds(4);
        std::printf("%-13s t=%.2f x=%.1f v=(%.1f,%.1f) vmax=%.1f ledge=%.1f score=%.0f hit=%s\n",
                    engine::EnumNames<game::vehicle>().NameOf(n).c_str(), t, x, vel.x, vel.y,
                    vmax, ledge_v, game::Stickman::instance ? game::Stickman::instance->get_score : -1, v->stop_immedate ? "stop" : "ordinary");
    }
}
