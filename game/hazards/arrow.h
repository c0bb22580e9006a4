#pragma once

#include "engine/core/core.h"
#include "engine/core/event.h"

namespace engine {
class AudioClip;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class PoolObject;
class Stickman;

/// One arrow. It hangs where it was placed until it is fired: straight (it flies along a
/// direction and can never hit the figure) or aimed (it homes in on a point of a body segment,
/// moved by code rather than by physics). A hit shows its effect and either sticks the arrow
/// (into a segment: for the rest of the run), or makes it vanish and go back to the spawner
/// that fired it.
class Arrow : public engine::Component {
    ENGINE_COMPONENT(Arrow)

public:
    /// Speed and reach of a level-placed arrow that fires itself.
    static constexpr float kAutoFireSpeed = 100;
    static constexpr float kAutoFireRange = 50;
    /// Reach of the ray that decides between an aimed and a straight shot.
    static constexpr float kAimRayLength = 100;
    /// Game seconds a vanished arrow waits before it goes back to its pool.
    static constexpr float kReturnDelay = 1;

    // Designer fields.
    /// Placed in the level, it fires itself once the run is launched and the figure comes near.
    /// Cleared when it fires.
    bool auto_fire = false;
    /// An aimed arrow that hits a segment becomes part of it.
    bool attach_target = false;
    /// On its first hit the arrow vanishes and goes back to its pool after kReturnDelay.
    bool destroy_after_collision = false;
    /// Hit effect: hidden whenever the arrow is enabled, shown on every processed hit.
    engine::Ref<engine::GameObject> par_collision;
    /// Invoked on every processed hit of an arrow that does not vanish.
    engine::Event onAttach;
    /// Played through the shared effect player when the arrow is fired and when it hits.
    engine::AssetRef<engine::AudioClip> sound_fire;
    engine::AssetRef<engine::AudioClip> sound_hit;

    // Flight state.
    /// The arrow has stuck; no further hit is processed.
    bool completed = false;
    engine::Ref<engine::Rigidbody2D> rig;
    /// The segment an aimed arrow homes in on; none for a straight arrow.
    engine::Ref<engine::Transform> target_exactly;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnBecameInvisible() override;

    /// Casts a ray along `direction`: when the first thing on the figure's and the ground's
    /// layers is a body segment, an aimed shot at that point; otherwise a straight one. True
    /// for an aimed shot.
    bool FireRaycast(PoolObject* myPool, engine::Vec2 direction, float speed);
    /// Aimed shot at `localPos` (in `target`'s local space), homing at `speed` units/s.
    void FireExactly(PoolObject* myPool, engine::Transform* target, engine::Vec2 localPos,
                     float speed);
    /// Straight shot: flies along `direction` at `speed`; the figure ignores it.
    void Fire(PoolObject* myPool, engine::Vec2 direction, float speed);
    /// The same as Fire.
    void FireNonRaycast(PoolObject* myPool, engine::Vec2 direction, float speed) {
        Fire(myPool, direction, speed);
    }
    /// The arrow and `other` stop colliding.
    void IgnoreCollider(engine::Collider2D* other);
    /// Processes a hit of the object `target`.
    void FreezeAt(engine::Transform* target);

    PoolObject* my_pool() const { return my_pool_.get(); }
    engine::Vec2 local_target_exactly() const { return local_target_exactly_; }

private:
    engine::Sequence IEReturnPool(engine::Ref<engine::SpriteRenderer> sprite);
    /// Moves an aimed arrow toward its point; a segment met on the way stops the move there,
    /// so that the contact happens even when a frame's move is longer than the arrow.
    void Home();
    /// Shows the hit effect; true when it starts a new burst.
    bool ShowHitEffect();
    void Play(const engine::AssetRef<engine::AudioClip>& clip) const;
    /// Lets the figure collide with this arrow again (a recycled arrow may have been straight).
    void RestoreFigureCollision();
    engine::Vec3 AimPoint() const;

    engine::Ref<engine::Collider2D> col_;
    engine::Vec2 local_target_exactly_{0};
    float speed_ = 0;
    engine::Ref<PoolObject> my_pool_;
    /// The figure told to ignore this arrow, if any.
    engine::Ref<Stickman> ignored_by_;
    bool vanishing_ = false;
};

}  // namespace game
