/*
 * Casts one ray per call, draws the beams and the impact effect to where it ends, and damages and
 * pulls a segment that is newly struck. The class keeps no state between bursts: the caller owns
 * last_bone and must pass the same reference each frame, or a beam resting on one segment would
 * damage it every time.
 */
#include "game/hazards/beam_strike.h"

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "game/data/tag_define.h"
#include "game/run/camera_follow.h"
#include "game/run/stickman.h"
#include "game/screens/ui_controller.h"

namespace game {

bool BeamStrike::Fire(engine::Transform* shooter, engine::Vec2 direction, float pull_speed,
                      std::initializer_list<engine::LineRenderer*> beams,
                      engine::GameObject* hit_par, engine::Ref<engine::Transform>& last_bone) {
    static const int kMask = engine::LayerMask::GetMask({"stickman", "ground"});
    const engine::Vec3 from = shooter->position();
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(engine::Vec2(from.x, from.y), direction, kRange, kMask);
    if (!hit) return false;

    const engine::Vec3 end(hit.point, 0);
    for (engine::LineRenderer* beam : beams) {
        if (!beam) continue;
        const engine::Vec3 start = beam->transform()->position();
        beam->set_position_count(2);
        beam->SetPosition(0, engine::Vec3(start.x, start.y, 0));
        beam->SetPosition(1, end);
    }
    if (hit_par) {
        hit_par->transform()->set_position(end);
        hit_par->SetActive(true);
    }

    engine::Transform* struck = hit.transform;
    // The beams are already drawn by now, so a false result still leaves them updated. Ground hits
    // do not clear last_bone: segment A, ground, A strikes once, while A, B, A strikes three
    // times.
    if (!struck || !struck->game_object()->CompareTag(kTagBone) || struck == last_bone.get()) {
        return false;
    }
    last_bone = struck;
    if (Stickman* figure = Stickman::instance.get()) {
        figure->ImpactBone(struck, shooter);
        // With the shooter at (3, 8) and the segment at (3, 2), d is (0, 6), toward the shooter.
        const engine::Vec3 d = shooter->position() - struck->position();
        // Not normalised: the pull grows with the distance to the shooter.
        figure->PushBone(struck, engine::Vec2(d.x, d.y), pull_speed);
    }
    return true;
}

void BeamStrike::Hide(std::initializer_list<engine::LineRenderer*> beams) {
    for (engine::LineRenderer* beam : beams) {
        // Without points there is nothing to draw; the next hit in Fire sets the count back to
        // two.
        if (beam) beam->set_position_count(0);
    }
}

engine::Transform* BeamStrike::RunContainer() {
    UIController* controller = UIController::instace.get();
    return controller ? controller->pool.get() : nullptr;
}

engine::Transform* BeamStrike::CameraRig() {
    if (CameraFollow* follow = CameraFollow::instance.get()) return follow->transform();
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform() : nullptr;
}

}  // namespace game
