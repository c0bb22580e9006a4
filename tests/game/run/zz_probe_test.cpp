/*
 * Prints the motion of a figure for a person to read; there are no expectations, so the output is
 * the result. One test launches the figure in the sandbox with a pose and gauge taken from
 * environment variables, the other lets a lone figure fall. Both wait 0.3 s before letting it go.
 */
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include "tests/game/run/run_test.h"
#include "engine/ui/image.h"
namespace {
class Probe : public run_test::RunTest {};
TEST_F(Probe, Trajectory) {
    LoadSandbox();
    const char* env = std::getenv("PROBE_POSE");
    // Unset or non-numeric text gives pose 0. Poses wrap after eight, so 10 ends on the same pose
    // as 2.
    int pose = env ? std::atoi(env) : 0;
    const char* fill_env = std::getenv("PROBE_FILL");
    float fill = fill_env ? std::atof(fill_env) : 1.0f;
    for (int i = 0; i < pose; ++i) hud().BtnNextPose();
    // The launch point is taken 0.1 s after posing, so launching sooner could use the old one.
    RealSeconds(0.3);
    hud().img_force->fill_amount = fill;
    hud().BtnStartUp();
    for (int i = 0; i < 60 * 10; ++i) {
        Frames(1);
        // 600 frames at 60 a second with every 15th printed: four lines per second, 40 in all.
        if (i % 15 == 0) {
            auto p = figure().transform()->position();
            auto v = figure().rig->velocity();
            engine::Vec2 mv(0); float wmax = 0; int n = 0;
            for (auto* b : figure().game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) { mv += b->velocity(); wmax = std::max(wmax, std::abs(b->angular_velocity())); ++n; }
            std::printf("t=%.2f pos=(%.1f,%.1f) v=(%.1f,%.1f) mean v=(%.1f,%.1f) wmax=%.0f score=%.0f ts=%.2f steps=%d\n", i / 60.0, p.x, p.y, v.x, v.y, mv.x/n, mv.y/n, wmax,
                        figure().get_score, engine::Time::time_scale(), engine::PhysicsWorld::current()->last_sub_steps());
        }
    }
}
}
namespace {
class Probe2 : public run_test::RunTest {};
TEST_F(Probe2, Fall) {
    Spawn("templates/stickman.json");
    figure().transform()->set_position(engine::Vec3(0, 100, 0));
    RealSeconds(0.3);
    // Releases the bodies without the launch button, so no push is mixed into the fall.
    figure().UnKinematic();
    figure().SetNewMass();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (i % 10 == 0) {
            engine::Vec2 mean(0); engine::Vec2 mv(0); int n = 0;
            for (auto* b : figure().game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) { mean += b->position(); mv += b->velocity(); ++n; }
            std::printf("t=%.2f mean=(%.2f,%.2f) v=(%.2f,%.2f) root=(%.2f,%.2f)\n", i/60.0, mean.x/n, mean.y/n, mv.x/n, mv.y/n, figure().rig->velocity().x, figure().rig->velocity().y);
        }
    }
}
}
