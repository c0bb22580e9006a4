/*
 * Carries one projectile from launch to impact in two modes that share their hit handling. A
 * straight shot gets a rigidbody velocity and ignores the figure's colliders; an aimed shot has
 * its velocity zeroed and is moved by each Update toward a point kept in its target's local space.
 * The mode is told by target_exactly alone, so each launch has to set or clear it. The contact
 * callbacks lead to FreezeAt, which either hides the arrow and starts its delayed return to the
 * pool, or sticks it by setting completed.
 */
#include "game/hazards/arrow.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_errors.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "game/data/layer_define.h"
#include "game/data/tag_define.h"
#include "game/framework/pool_object.h"
#include "game/framework/run_tally.h"
#include "game/hazards/run_links.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"

namespace game {

namespace {

// Ray casts that choose a shot look only at objects near the game's plane.
constexpr float kRayMinDepth = -10;
constexpr float kRayMaxDepth = 10;
// Closer than this to its aim point, an arrow keeps its heading (the direction of a vanishing
// difference is noise).
constexpr float kFacingDistance = 0.05f;

engine::Vec2 Planar(const engine::Vec3& v) {
    return {v.x, v.y};
}

// Degrees counter-clockwise from the positive x axis: (0, 1) gives 90, (0, -1) gives -90.
float Heading(engine::Vec2 direction) {
    return std::atan2(direction.y, direction.x) * engine::kRad2Deg;
}

}  // namespace

void Arrow::Fields(engine::FieldVisitor& v) {
    v("auto_fire", auto_fire);
    v("attach_target", attach_target);
    v("destroy_after_collision", destroy_after_collision);
    v("par_collision", par_collision);
    v("onAttach", onAttach);
    v("sound_fire", sound_fire);
    v("sound_hit", sound_hit);
}

void Arrow::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("completed", completed);
    v("target_exactly", target_exactly);
    v("local_target_exactly", local_target_exactly_);
    v("speed", speed_);
}

void Arrow::Validate(engine::AssetErrors& errors) const {
    if (!GetComponent<engine::Rigidbody2D>()) {
        errors.AddField("rig", "an arrow needs a Rigidbody2D on its own object");
    }
    if (!GetComponent<engine::Collider2D>()) {
        errors.AddField("col", "an arrow needs a collider on its own object");
    }
}

void Arrow::Awake() {
    rig = GetComponent<engine::Rigidbody2D>();
    col_ = GetComponent<engine::Collider2D>();
    // An arrow that has not been fired hangs where it was placed.
    if (rig) rig->set_constraints(engine::RigidbodyConstraints2D::FreezePositionY);
}

void Arrow::OnEnable() {
    if (par_collision) par_collision->SetActive(false);
    // A pooled arrow comes back into use by being activated, so the flag that blocked hits during
    // its last return wait has to be cleared here, or FreezeAt would ignore the new flight's hits.
    vanishing_ = false;
}

void Arrow::Update() {
    if (target_exactly) Home();
    if (auto_fire) {
        Stickman* figure = Stickman::instance.get();
        if (figure && RunLinks::Started()) {
            const float d = glm::distance(Planar(figure->transform()->position()),
                                          Planar(transform()->position()));
            if (d < kAutoFireRange) {
                // Cleared as it fires, because the figure is likely still in range on the next
                // Update and the arrow would be launched again.
                auto_fire = false;
                RunTally::HazardFired("arrow_trap");
                // There is no spawner to go back to, so the pool is null and IEReturnPool would
                // merely deactivate this arrow.
                Fire(nullptr, Planar(transform()->right()), kAutoFireSpeed);
            }
        }
    }
}

// Worked out anew from the target's current pose on each call, so the aim follows a segment that
// moves or turns. Taking the arrow's own z keeps the homing in its plane.
engine::Vec3 Arrow::AimPoint() const {
    engine::Vec3 goal = target_exactly->TransformPoint(engine::Vec3(local_target_exactly_, 0));
    goal.z = transform()->position().z;
    return goal;
}

void Arrow::Home() {
    const engine::Vec3 from = transform()->position();
    const engine::Vec3 goal = AimPoint();
    engine::Vec2 diff = Planar(goal - from);
    const float distance = glm::length(diff);
    // Once stuck, the arrow keeps its pose on the segment: homing only holds it on the point.
    if (!completed && distance > kFacingDistance) {
        transform()->set_euler_angles(engine::Vec3(0, 0, Heading(diff)));
    }
    const float reach = speed_ * engine::Time::delta_time();
    // Caps the move at this frame's reach: at speed 50 and a frame of 0.02 s the reach is 1, so a
    // point 4 units away scales diff by 0.25. Within reach the whole difference is used and the
    // arrow lands on the point without overshooting.
    if (distance > reach && distance > 0) diff *= reach / distance;
    if (!completed && glm::length(diff) > 0) {
        // A move longer than the segment is thick could jump over it between two physics
        // steps: stop at the first segment on the way, where the contact will happen.
        const int mask = engine::LayerMask::GetMask({kLayerStickman});
        for (const engine::RaycastHit2D& hit :
             engine::Physics2D::RaycastAll(Planar(from), diff, glm::length(diff), mask)) {
            if (!hit.collider->CompareTag(kTagBone) || hit.collider->is_trigger()) continue;
            // An ignored collider produces no contact, so stopping at it would hold the arrow
            // there without a hit ever being processed.
            if (col_ && engine::Physics2D::GetIgnoreCollision(col_.get(), hit.collider)) continue;
            diff = hit.point - Planar(from);
            break;
        }
    }
    transform()->set_position(from + engine::Vec3(diff, 0));
}

bool Arrow::FireRaycast(PoolObject* myPool, engine::Vec2 direction, float speed) {
    const engine::Vec2 origin = Planar(transform()->position());
    const int mask = engine::LayerMask::GetMask({kLayerStickman, kLayerGround});
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
        origin, direction, kAimRayLength, mask, kRayMinDepth, kRayMaxDepth);
    if (hit && hit.collider->CompareTag(kTagBone)) {
        engine::Transform* segment = hit.collider->transform();
        // The hit point is stored relative to the segment, so the aim stays on the same spot of
        // the body while the figure moves during the flight; AimPoint converts it back to world
        // space.
        const engine::Vec3 local = segment->InverseTransformPoint(engine::Vec3(hit.point, 0));
        FireExactly(myPool, segment, engine::Vec2(local.x, local.y), speed);
        return true;
    }
    Fire(myPool, direction, speed);
    return false;
}

void Arrow::FireExactly(PoolObject* myPool, engine::Transform* target, engine::Vec2 localPos,
                        float speed) {
    if (rig) rig->set_constraints(engine::RigidbodyConstraints2D::None);
    my_pool_ = myPool;
    target_exactly = target;
    local_target_exactly_ = localPos;
    speed_ = speed;
    // Home does the moving here; velocity left from an earlier flight would be added to its steps.
    if (rig) rig->set_velocity(engine::Vec2(0));
    // Needed when this arrow last flew straight: with the ignore still in place, Home would skip
    // the figure's colliders and the arrow would reach its point without a contact.
    RestoreFigureCollision();
    Play(sound_fire);
}

void Arrow::Fire(PoolObject* myPool, engine::Vec2 direction, float speed) {
    if (rig) rig->set_constraints(engine::RigidbodyConstraints2D::None);
    my_pool_ = myPool;
    // A recycled arrow forgets the segment of its previous flight, or the homing step would
    // pull this straight shot onto it.
    target_exactly.reset();
    // The direction is not normalised, so its length scales the speed: (2, 0) at speed 10 flies at
    // 20 units per second.
    if (rig) rig->set_velocity(direction * speed);
    if (Stickman* figure = Stickman::instance.get(); figure && col_) {
        figure->IgnoreCollision(col_.get());
        // Remembered so that a later aimed shot of the same arrow can lift the ignore again.
        ignored_by_ = figure;
    }
    transform()->set_euler_angles(engine::Vec3(0, 0, Heading(direction)));
    Play(sound_fire);
}

void Arrow::RestoreFigureCollision() {
    Stickman* figure = ignored_by_.get();
    // Forgotten before the early return, so a figure destroyed in the meantime is dropped as well.
    ignored_by_.reset();
    if (!figure || !col_) return;
    for (engine::Collider2D* c : figure->game_object()->GetComponentsInChildren<engine::Collider2D>(true)) {
        engine::Physics2D::IgnoreCollision(c, col_.get(), false);
    }
}

void Arrow::IgnoreCollider(engine::Collider2D* other) {
    if (col_ && other) engine::Physics2D::IgnoreCollision(col_.get(), other, true);
}

void Arrow::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!completed && other) FreezeAt(other->transform());
}

// Stay events are handled like enter events, so a contact that did not complete the arrow is
// processed again for as long as it lasts.
void Arrow::OnTriggerStay2D(engine::Collider2D* other) {
    if (!completed && other) FreezeAt(other->transform());
}

void Arrow::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!completed && collision.collider) FreezeAt(collision.collider->transform());
}

void Arrow::OnCollisionStay2D(const engine::Collision2D& collision) {
    if (!completed && collision.collider) FreezeAt(collision.collider->transform());
}

void Arrow::OnBecameInvisible() {
    game_object()->SetActive(false);
}

void Arrow::FreezeAt(engine::Transform* target) {
    // While the return wait runs, further contacts are dropped; otherwise each would start another
    // IEReturnPool.
    if (!target || vanishing_) return;
    // The sound is tied to a new burst of the effect, so repeated stay events do not replay it on
    // every step. An arrow without an effect therefore hits silently.
    if (ShowHitEffect()) Play(sound_hit);

    if (destroy_after_collision) {
        vanishing_ = true;
        engine::Ref<engine::SpriteRenderer> sprite =
            GetComponentInChildren<engine::SpriteRenderer>();
        // The object itself stays active during the wait. Only its sprite, collider and motion are
        // switched off, which leaves a hit effect under the arrow time to play out.
        if (sprite) sprite->set_enabled(false);
        if (col_) col_->set_enabled(false);
        if (rig) rig->set_constraints(engine::RigidbodyConstraints2D::FreezeAll);
        StartSequence(IEReturnPool(sprite));
        return;
    }

    onAttach.Invoke();
    // Taken before the parenting and the velocity changes and written back at the end, so the
    // stuck arrow keeps the angle it had here.
    const engine::Vec3 rotation = transform()->euler_angles();
    const bool bone = target->CompareTag(kTagBone);
    // An aimed arrow passes through whatever is not a segment on its way to the target.
    if (target_exactly && !bone) return;

    completed = true;
    // An aimed arrow with attach_target rides on the segment as its child, with its body out of
    // the simulation so that physics does not move it separately. Every other arrow that sticks
    // stays under its parent and loses its collider.
    if (target_exactly && attach_target) {
        transform()->SetParent(target, true);
        if (rig) {
            rig->set_is_kinematic(true);
            rig->set_simulated(false);
        }
        if (Stickman* figure = Stickman::instance.get(); figure && col_) {
            figure->IgnoreCollision(col_.get());
        }
    } else if (col_) {
        col_->set_enabled(false);
    }
    if (rig) {
        rig->set_angular_velocity(0);
        rig->set_velocity(engine::Vec2(0));
    }
    transform()->set_euler_angles(rotation);
}

engine::Sequence Arrow::IEReturnPool(engine::Ref<engine::SpriteRenderer> sprite) {
    co_await engine::WaitSeconds(kReturnDelay);
    // Undoes what FreezeAt switched off, because the pool hands an arrow out unchanged and the
    // next shot expects it visible and able to collide.
    if (sprite) sprite->set_enabled(true);
    if (col_) col_->set_enabled(true);
    if (rig) rig->set_constraints(engine::RigidbodyConstraints2D::None);
    // No wait lies between queueing and deactivating, so the pool's next user finds the arrow
    // inactive, as Get promises.
    if (PoolObject* pool = my_pool_.get()) pool->ReturnPool(game_object());
    game_object()->SetActive(false);
}

bool Arrow::ShowHitEffect() {
    engine::GameObject* effect = par_collision.get();
    if (!effect) return false;
    if (!effect->active_self()) {
        effect->SetActive(true);
        return true;
    }
    // Shown already (an aimed arrow passing several things): burst again once the last is over.
    auto* particles = effect->GetComponent<engine::ParticleSystem>();
    if (particles && !particles->is_playing()) {
        particles->Play();
        return true;
    }
    return false;
}

void Arrow::Play(const engine::AssetRef<engine::AudioClip>& clip) const {
    SoundControl* sound = SoundControl::instance.get();
    if (sound && clip) sound->PlayShot(clip, 1);
}

}  // namespace game
