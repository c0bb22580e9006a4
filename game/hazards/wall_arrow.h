#pragma once

#include "engine/core/core.h"
#include "game/framework/pool_object.h"

namespace engine {
class Collider2D;
}

namespace game {

/// An arrow trap: a trigger zone with launch slots. Horizontal (`is_hor`): while segments of
/// the figure (or its vehicle) fall through the zone, up to `count` arrows cross it from the
/// side posts, each one a share of the zone's height lower than the last. Vertical: the first
/// entry fires `count` arrows up from the zone's bottom, 0.1 s apart. Leaving through the bottom
/// spends the trap. Its arrows come from its own pool (spawn_template is the arrow).
class WallArrow : public PoolObject {
    ENGINE_COMPONENT(WallArrow)

public:
    /// Game seconds between the arrows of the vertical mode.
    static constexpr float kVerticalInterval = 0.1f;

    /// Arrows per trap.
    int count = 5;
    /// Arrows fly across (true) or up (false).
    bool is_hor = true;
    /// The side posts of the horizontal mode, each with a collider.
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;
    /// Speed handed to the arrows, units per second.
    float speed = 60;
    /// Arrows built when the wall wakes.
    int pool_size = 5;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kNoFrameCalls; }
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    float top() const { return top_; }
    int counter() const { return counter_; }
    bool armed() const;

private:
    engine::Sequence IEStart();
    engine::Sequence IEFireVerticle(engine::Ref<engine::Transform> other);
    /// Takes an arrow, places it at `at` (world) and fires it along `direction`.
    void Shoot(engine::Vec3 at, engine::Vec2 direction, bool ignore_posts);

    float top_ = 0;
    engine::Ref<engine::Collider2D> col_;
    engine::Vec3 col_size_{0};
    bool triggered_ = false;
    float deltaX_ = 2;
    int counter_ = 0;
    engine::SequenceHandle ieFireVerticle_;
};

}  // namespace game
