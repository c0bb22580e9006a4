#pragma once

#include <vector>

#include "engine/core/core.h"
#include "game/data/hero.h"
#include "game/data/hero_attack_sprite.h"
#include "game/data/hero_skin.h"
#include "game/data/mission_item_pref.h"
#include "game/data/mission_name.h"
#include "game/data/stick_posture.h"
#include "game/data/stickman_posture.h"

namespace engine {
class Animator;
class Joint2D;
class Collider2D;
class Rigidbody2D;
class TextMesh;
}  // namespace engine

namespace game {

class Bone;
class StickVehicle;

/// The root of the stick figure: finds its 14 segments, wears the chosen hero, takes a
/// standing launch pose or a riding posture, switches its physics on and off, is launched,
/// pushed and thrown, tracks the run (flight, flips, rest) and ends it with the 3-2-1
/// countdown, then folds the run into the saved progress.
class Stickman : public engine::Component {
    ENGINE_COMPONENT(Stickman)

public:
    /// The figure of the current run: the most recently created one. Never cleared.
    static inline engine::Ref<Stickman> instance;

    // Designer fields.
    float push_force = 1;
    /// How far (world units) a joint of the free figure may stand open after a physics step
    /// before the limb is set back on it: a hard hit can pull a limb off further than the
    /// solver closes within a step, and the figure must never be seen coming apart.
    float joint_slack = 0.1f;
    engine::Ref<engine::Animator> anim;
    stick_posture init_posture = stick_posture::none;
    engine::Ref<engine::TextMesh> txt_countdown_end;
    engine::AssetRef<StickmanPosture> posture;
    engine::AssetRef<HeroSkin> skin_data;
    /// Launch points by pose index 0..7.
    std::vector<engine::Ref<engine::Transform>> arrow_pos;
    engine::Ref<engine::Transform> arrow;
    /// Hero decorations by `hero` value.
    std::vector<hero_attack_sprite> hero_attach_sprites;
    engine::Ref<engine::Transform> head, body1, body2, body3, larm, lforce_arm, rarm, rforce_arm,
        lleg1, lleg2, lfoot, rleg1, rleg2, rfoot;

    // Run state.
    engine::Ref<engine::Rigidbody2D> rig;
    engine::Ref<StickVehicle> stick_vehicle;
    bool impact_completed = false;
    float get_score = 0, get_score_wo_vehicle = 0, break_vehicle = 0, break_bone_score = 0,
          break_spine_score = 0, break_arm_score = 0, air_time_score = 0;
    int flip_counter = 0;
    engine::Vec2 arrow_pos_selected{0};
    float bone_impact_time = 0;
    bool endgame = false;
    bool impacted = false;
    engine::Vec3 impact_pos{0};
    hero setup_hero_skin = hero::spider;

    void Fields(engine::FieldVisitor& v) override;
    /// Fields plus the run's figures and state, for scripts and dumps.
    void Inspect(engine::FieldVisitor& v) override;
    void Actions(engine::ActionVisitor& a) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    /// Sets limbs back on joints that a hit pulled open (see `joint_slack`).
    void LateUpdate() override;
    void OnDisable() override;

    /// The 14 segments in body-part order.
    std::vector<engine::Transform*> Segments() const;
    const std::vector<engine::Ref<Bone>>& bones() const { return bones_; }
    bool is_home_intro() const { return is_home_intro_; }
    /// Whether `t` is part of the vehicle this figure rides or rode (its root, wheels or loose
    /// pieces): the figure never scores on its own vehicle.
    bool IsOwnVehicle(const engine::Transform* t) const;
    /// True while the contacts of the physics step that follows the launch push are heard.
    bool in_launch_step() const { return launch_step_ == LaunchStep::Running; }
    /// Called for every solid contact a segment starts. Whether it is with the surface the
    /// figure was launched from while the figure is still leaving it: what it touches in the
    /// launch step is that surface, and it stays unrated until the figure has been off it for
    /// `kLaunchAirborne` seconds. The launch is no hit; the first break is where it lands.
    bool IsLaunchPadContact(const engine::Collider2D* other);

    // Set-up.
    void InitStickmanByPose(int index);
    void InitStickmanByVehicle(bool is_home_intro, bool static_stickman);
    void SetupBone(bool static_stickman);
    void UpdatePosition(engine::Vec2 pos);
    void ReloadSkin();
    void LoadSkin();
    void NormalStickman();
    void Kinematic();
    void UnKinematic();
    void ActiveCollider();
    void DeactiveCollider();
    void SetNewMass();
    void IgnoreCollision(engine::Collider2D* other);

    // Freeing and throwing.
    void PushByStartUI(engine::Vec2 direct, float speed, engine::Vec2 position);
    void PushByArrowMovement(engine::Vec2 direct, float speed);
    void PushBone(engine::Transform* bone, engine::Vec2 direct, float speed);
    void ImpactBone(engine::Transform* boneTrans, engine::Transform* impacter);
    void SetImpactData(engine::Vec3 impactPos);
    void Impact(engine::Vec3 impactPos);
    void ImpactByVehicle(engine::Vec3 impactPos);
    void Eject(engine::Vec2 direct);
    void impactHandle();

    // End of run.
    engine::Sequence IECountdown();
    void AnalysData();
    void AddDataToPref(mission_item_pref& pref, mission_name name) const;

private:
    void GatherBodies();
    void LiftOutOfGround();

    std::vector<engine::Ref<engine::Rigidbody2D>> rigs_;
    std::vector<engine::Ref<engine::Collider2D>> cols_;
    std::vector<engine::Ref<Bone>> bones_;
    /// The figure's own joints (both ends on its bodies), parents before children.
    std::vector<engine::Ref<engine::Joint2D>> joints_;
    /// The level's terrain line, left to right, read once when first needed.
    std::vector<engine::Vec2> ground_line_;
    bool ground_line_read_ = false;
    bool is_home_intro_ = false;
    enum class LaunchStep { None, Pending, Running };
    LaunchStep launch_step_ = LaunchStep::None;
    std::vector<engine::Ref<engine::Collider2D>> launch_surface_;
    float off_launch_surface_ = 0;  // game seconds touching none of it, while leaving it
    int countdown_endgame_try_ = 0;
    engine::SequenceHandle ieCountdown_;
    bool countdown_started_ = false;
    engine::Vec3 last_transform_up_{0, 1, 0};
    int flip_half_ = 0;
    float life_time_ = 0;
    float countdown_temp_ = 0;
};

}  // namespace game
