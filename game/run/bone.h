#pragma once

#include <deque>
#include <vector>

#include "engine/core/core.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Stickman;

/// One segment of the figure. Turns contacts into the run's score: every hit of a free figure
/// is rated by strength; strong hits break the segment (X-ray overlay, zoom, slow motion,
/// crack sounds, dust), medium ones bruise it, every hit adds to the score. Also counts flight
/// time on the head, steadies the segment in the air and reports crash points to the figure.
class Bone : public engine::Component {
    ENGINE_COMPONENT(Bone)

public:
    /// How a scored hit was rated: broken (at or above the break threshold, or a "damage"
    /// touch), bruised (from a third of it) or light.
    enum class HitClass { Light, Bruised, Broken };

    /// Colliders that some segment of any figure touches now (solid contacts; may repeat).
    static inline std::vector<engine::Ref<engine::Collider2D>> collisions;
    /// Game time of the last voice clip and of the last soft hit sound, shared by all segments.
    static inline float sound_ouch_time = 0;
    static inline float sound_hit_time = 0;

    // Designer fields.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::SpriteRenderer> bone;
    std::vector<engine::Ref<engine::ParticleSystem>> par_impacts;
    float force_break_bone = 10;
    /// The bone overlay's colour at a break when the X-ray flash is switched off in the
    /// settings: a faint tint instead of the white flash.
    engine::Color soft_flash_color{0.85f, 0.9f, 1.0f, 0.3f};

    bool is_home_intro = false;
    float balance_at = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    /// Rates and scores a hit by `other` at `contactPoint` ((0, 0) for none).
    void Collision(engine::Transform* other, engine::Vec2 contactPoint);
    /// Flashes the broken-bone overlay (and zooms the camera in).
    void ShowBone();
    /// Takes the skin's current colour as its resting colour.
    void ReloadSkin();

    bool isHead() const { return is_head_; }
    const engine::Color& init_color() const { return init_color_; }
    /// The rating of the last hit scored by this segment (Light before any).
    HitClass last_hit() const { return last_hit_; }
    /// Whether this segment touches something solid now.
    bool touching() const { return contacts_ > 0; }

private:
    /// Rates and scores a hit of a free figure; returns its class.
    HitClass RateHit(Stickman& figure, engine::Transform* other, engine::Vec2 contactPoint);
    void RequestSlowMotion();
    /// Flushes the skin toward the bruise colour by `t` (m / F) and fades it back.
    void Tint(float t);
    engine::Sequence IECaptureColor();
    engine::Sequence IEShowBone();
    engine::Sequence IEBalance();
    engine::Sequence IEFreeDust(engine::Ref<engine::ParticleSystem> effect, int use);
    void ShowDust(engine::Vec2 point);

    engine::Ref<engine::Rigidbody2D> rig_;
    std::deque<engine::Ref<engine::ParticleSystem>> active_par_impact_;
    std::deque<engine::Ref<engine::ParticleSystem>> deactive_par_impact_;
    engine::Color init_color_;
    engine::Color red_ = engine::Color::FromBytes(231, 36, 36, 255);
    bool is_head_ = false;
    engine::SequenceHandle ieshowBone_;
    float impact_life_time_ = 0;
    HitClass last_hit_ = HitClass::Light;
    /// Solid contacts this segment is in now: a segment pressed against something does not
    /// steady itself, or the hold would tear it from its joint.
    int contacts_ = 0;
    /// The contact being heard is with the launch pad as the figure leaves it: no hit.
    bool unrated_ = false;
    /// Per entry of par_impacts: how often it has been taken, so that only its latest use
    /// frees it.
    std::vector<int> dust_uses_;
};

}  // namespace game
