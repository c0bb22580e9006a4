/*
 * Turns towards the figure and fires one series of arrow volleys at it. Update checks the distance
 * each frame and starts the attack sequence the first time the figure is near enough. From then on
 * the sequence runs by itself, taking arrows from the pool filled in Awake, placing them in
 * formation and launching them. The attacking_ flag is never cleared, so a bow attacks once in its
 * life.
 */
#include "game/hazards/bow.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/prefab.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/framework/run_tally.h"
#include "game/hazards/arrow.h"
#include "game/hazards/run_links.h"
#include "game/run/stickman.h"

namespace game {

namespace {

engine::Vec2 Planar(const engine::Vec3& v) {
    return {v.x, v.y};
}

}  // namespace

void Bow::Fields(engine::FieldVisitor& v) {
    PoolObject::Fields(v);
    v("follow_range", follow_range);
    v("attack_range", attack_range);
    v("bullet_count", bullet_count);
    v("bullet_line", bullet_line);
    v("line_space", line_space);
    v("arrow_speed", arrow_speed);
    v("attack_rate", attack_rate);
    v("shot_pos", shot_pos);
    v("pool_size", pool_size);
}

void Bow::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("attacking", attacking_);
}

void Bow::Validate(engine::AssetErrors& errors) const {
    PoolObject::Validate(errors);
    auto positive = [&](const char* field, int value) {
        if (value < 1) errors.AddField(field, "must be at least 1, found " + std::to_string(value));
    };
    positive("bullet_count", bullet_count);
    positive("bullet_line", bullet_line);
    positive("pool_size", pool_size);
    if (!shot_pos) errors.AddField("shot_pos", "no muzzle point is set");
    if (attack_rate < 0) errors.AddField("attack_rate", "must not be negative");
    if (arrow_speed <= 0) errors.AddField("arrow_speed", "must be above 0");
}

void Bow::Awake() {
    Fill(pool_size);
}

void Bow::OnDestroy() {
    StopSequence(ieAttack_);
}

void Bow::Aim(engine::Vec2 at) {
    const engine::Vec2 d = at - Planar(transform()->position());
    // The bow's right axis is its firing direction: a figure straight to the right gives 0
    // degrees, one straight above gives 90.
    transform()->set_euler_angles(
        engine::Vec3(0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg));
}

void Bow::Update() {
    Stickman* figure = Stickman::instance.get();
    if (!figure) return;
    const engine::Vec2 at = Planar(figure->transform()->position());
    const float d = glm::distance(Planar(transform()->position()), at);
    if (d < follow_range) Aim(at);
    // Leaving the range again doesn't stop the volleys, since the distance is tested only to start
    // them.
    if (!attacking_ && d < attack_range) {
        attacking_ = true;
        ieAttack_ = StartSequence(IEAttack());
    }
}

engine::Vec2 Bow::ChevronOffset(int j, int lines, float line_space) {
    // Rows count from the middle arrow. Three lines with spacing 1 give (-2, -1), (0, 0) and (-2,
    // 1).
    const int row = j - lines / 2;
    return {-2 * line_space * static_cast<float>(std::abs(row)),
            line_space * static_cast<float>(row)};
}

engine::Sequence Bow::IEAttack() {
    for (int volley = 0; volley < bullet_count; ++volley) {
        // Counted once per volley, not per arrow.
        RunTally::HazardFired("bow");
        for (int j = 0; j < bullet_line; ++j) {
            Stickman* figure = Stickman::instance.get();
            // Ends this volley only; the loop still waits and counts on, so firing resumes if a
            // figure is back by a later volley.
            if (!figure) break;
            const engine::Vec2 at = Planar(figure->transform()->position());
            Aim(at);
            engine::GameObject* go = Get();
            if (!go) break;
            go->transform()->SetParent(RunLinks::RunContainer(), true);
            const engine::Vec2 slot = ChevronOffset(j, bullet_line, line_space);
            const engine::Vec3 muzzle = shot_pos ? shot_pos->position() : transform()->position();
            // The slot is turned with the bow. Facing straight up, slot (-2, 1) lands one unit
            // left of the muzzle and two below it.
            go->transform()->set_position(muzzle + transform()->right() * slot.x +
                                          transform()->up() * slot.y);
            go->transform()->set_euler_angles(transform()->euler_angles());
            // Activated only once it is placed and turned, so that it never shows at its previous
            // spot.
            go->SetActive(true);
            Arrow* arrow = go->GetComponent<Arrow>();
            if (!arrow) continue;
            const engine::Vec2 forward = Planar(transform()->right());
            // With the default range of 20 the limit is 14 units, measured from the bow and not
            // from the muzzle.
            if (glm::distance(Planar(transform()->position()), at) < kAimShare * attack_range) {
                arrow->FireRaycast(this, forward, arrow_speed);
            } else {
                // Clears any speed left on the body before the straight shot is set up.
                if (arrow->rig) arrow->rig->set_velocity(engine::Vec2(0));
                arrow->FireNonRaycast(this, forward, arrow_speed);
            }
        }
        co_await engine::WaitSeconds(attack_rate);
    }
}

}  // namespace game
