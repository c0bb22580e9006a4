#pragma once

#include "engine/core/core.h"
#include "game/framework/pool_object.h"

namespace game {

/// A bow on a stand: turns to follow the figure when it comes within `follow_range`, and
/// once it comes within `attack_range` fires `bullet_count` volleys of `bullet_line` arrows in
/// a chevron (the middle arrow in front, each further row one `line_space` higher or lower and
/// two further back). Near the figure the arrows are aimed; further away they fly straight.
/// Its arrows come from its own pool (spawn_template is the arrow).
class Bow : public PoolObject {
    ENGINE_COMPONENT(Bow)

public:
    /// Within this share of `attack_range` the arrows may be aimed.
    static constexpr float kAimShare = 0.7f;

    float follow_range = 30;
    float attack_range = 20;
    /// Volleys.
    int bullet_count = 10;
    /// Arrows per volley.
    int bullet_line = 3;
    /// Spacing of the volley formation, world units.
    float line_space = 1;
    /// Speed handed to the arrows, units per second.
    float arrow_speed = 60;
    /// Game seconds between volleys.
    float attack_rate = 0.5f;
    /// Muzzle point of the formation.
    engine::Ref<engine::Transform> shot_pos;
    /// Arrows built when the bow wakes.
    int pool_size = 5;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    unsigned FrameCallMask() const override { return engine::kUpdateCall; }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool attacking() const { return attacking_; }

    /// Where arrow `j` of a volley of `lines` sits, in the bow's frame: x along its right axis,
    /// y along its up axis, relative to `shot_pos`.
    static engine::Vec2 ChevronOffset(int j, int lines, float line_space);

private:
    engine::Sequence IEAttack();
    void Aim(engine::Vec2 at);

    bool attacking_ = false;
    engine::SequenceHandle ieAttack_;
};

}  // namespace game
