/*
 * Runs the ragdoll figure: poses and skins it, frees and throws its bodies, closes its joints
 * after physics, decides when it has come to rest and books the results. Awake gathers the parts
 * and one of the two Init methods poses them. A push or impact sets impact_completed, which
 * unlocks the corrections in LateUpdate. Update watches for rest and starts the countdown
 * coroutine, which opens the results, stores the scores and sets endgame. Contacts with the launch
 * surface are sorted out by launch_step_, which FixedUpdate advances, and launch_surface_, which
 * Update empties once the figure is clear of it.
 */
#include "game/run/stickman.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/event.h"
#include "engine/core/saturating.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/data/saved_state.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/run/bone.h"
#include "game/run/ingame_popup.h"
#include "game/run/replay_recorder.h"
#include "game/run/stickman_balance.h"
#include "game/screens/complete_popup.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

/// The push of a launch and the masses of a free figure.
constexpr float kFreeMass = 50;
// Highest speed that still counts as standing still in the resting test.
constexpr float kRestSpeed = 0.7f;
// Below this height the figure counts as fallen out, and the resting test runs even in the first
// five seconds.
constexpr float kFallOutY = -200;
// A little short of 180, since a frame seldom catches the figure at exactly half a turn.
constexpr float kHalfFlipDegrees = 175;
/// How far under the ground line a segment end is looked for, and how far above it it is set.
constexpr float kGroundLiftReach = 3;
constexpr float kGroundLiftClearance = 0.02f;
/// Game seconds off the launch surface after which touching it again is a hit.
constexpr float kLaunchAirborne = 0.15f;

/// How far the root stands above the feet in each standing pose (world units).
float StandingLift(stick_posture pose) {
    switch (pose) {
        case stick_posture::pose1:
            return 5.7f;
        case stick_posture::pose2:
            return 4.48f;
        case stick_posture::pose3:
            return 2.38f;
        case stick_posture::pose4:
            return 4.7f;
        default:
            // Without a standing pose the root is set right on the given point.
            return 0;
    }
}

// Caps the length and keeps the direction: (300, 400) has length 500, so a cap of 100 scales it by
// 0.2 to (60, 80). A zero vector is returned before the division.
engine::Vec2 Shortened(engine::Vec2 v, float max_length) {
    const float length = glm::length(v);
    return length > max_length ? v * (max_length / length) : v;
}

// A hero_try above 0 wins over hero_use, and a pending replay code wins over both.
hero WornHero() {
    const SavedState saved;
    return static_cast<hero>(
        ReplayRecorder::HeroFor(saved.hero_try() > 0 ? saved.hero_try() : saved.hero_use()));
}

// Null without a controller or without its popup, so callers test the result.
IngamePopup* Hud() {
    UIController* controller = UIController::instace.get();
    return controller ? controller->IngamePopup.get() : nullptr;
}

}  // namespace

void Stickman::Fields(engine::FieldVisitor& v) {
    v("push_force", push_force);
    v("joint_slack", joint_slack);
    v("anim", anim);
    v("init_posture", init_posture);
    v("txt_countdown_end", txt_countdown_end);
    v("posture", posture);
    v("skin_data", skin_data);
    v("arrow_pos", arrow_pos);
    v("arrow", arrow);
    v("hero_attach_sprites", hero_attach_sprites);
    v("head", head);
    v("body1", body1);
    v("body2", body2);
    v("body3", body3);
    v("larm", larm);
    v("lforce_arm", lforce_arm);
    v("rarm", rarm);
    v("rforce_arm", rforce_arm);
    v("lleg1", lleg1);
    v("lleg2", lleg2);
    v("lfoot", lfoot);
    v("rleg1", rleg1);
    v("rleg2", rleg2);
    v("rfoot", rfoot);
}

void Stickman::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("impact_completed", impact_completed);
    v("get_score", get_score);
    v("get_score_wo_vehicle", get_score_wo_vehicle);
    v("break_vehicle", break_vehicle);
    v("break_bone_score", break_bone_score);
    v("break_spine_score", break_spine_score);
    v("break_arm_score", break_arm_score);
    v("air_time_score", air_time_score);
    v("flip_counter", flip_counter);
    v("arrow_pos_selected", arrow_pos_selected);
    v("bone_impact_time", bone_impact_time);
    v("endgame", endgame);
    v("impacted", impacted);
    v("impact_pos", impact_pos);
    v("setup_hero_skin", setup_hero_skin);
    v("life_time", life_time_);
    v("countdown_temp", countdown_temp_);
    v("countdown_endgame_try", countdown_endgame_try_);
    v("flip_half", flip_half_);
    v("is_home_intro", is_home_intro_);
}

void Stickman::Actions(engine::ActionVisitor& a) {
    a("NormalStickman", [this] { NormalStickman(); });
    a("LoadSkin", [this] { LoadSkin(); });
    a("ReloadSkin", [this] { ReloadSkin(); });
    a("Kinematic", [this] { Kinematic(); });
    a("UnKinematic", [this] { UnKinematic(); });
}

// The order is a contract: place k here is the segment's colour index in LoadSkin and its angle
// index in SetupBone. A segment that is not assigned stays in the list as null, so the ones after
// it keep their numbers.
std::vector<engine::Transform*> Stickman::Segments() const {
    return {head.get(),       body1.get(), body2.get(),      body3.get(), larm.get(),
            lforce_arm.get(), rarm.get(),  rforce_arm.get(), lleg1.get(), lleg2.get(),
            lfoot.get(),      rleg1.get(), rleg2.get(),      rfoot.get()};
}

void Stickman::Awake() {
    last_transform_up_ = transform()->up();
    NormalStickman();
    instance = this;
    setup_hero_skin = WornHero();
    LoadSkin();
    rig = GetComponent<engine::Rigidbody2D>();
    // Has to come before InitStickmanByPose, whose Kinematic call works on rigs_ as it stands and
    // gathers nothing.
    GatherBodies();
    bones_.clear();
    for (engine::Transform* segment : Segments()) {
        // A segment without a Bone still adds an empty entry, which is why the loops over bones_
        // test each one.
        bones_.emplace_back(segment ? segment->GetComponent<Bone>() : nullptr);
    }
    if (arrow) arrow->game_object()->SetActive(false);
    engine::Transform* parent = transform()->parent();
    // A figure hung under a StickVehicle is not posed here; InitStickmanByVehicle is its set-up.
    if (!parent || !parent->GetComponent<StickVehicle>()) InitStickmanByPose(0);
}

void Stickman::OnDisable() {
    // Ends a running countdown too, so a disabled figure does not open the results later.
    StopAllSequences();
}

// Rebuilds the three lists from empty, so calling it again makes no duplicates. The joints keep
// the order of the walk through the children, which LateUpdate relies on to meet parents first.
void Stickman::GatherBodies() {
    rigs_.clear();
    cols_.clear();
    joints_.clear();
    for (auto* joint : game_object()->GetComponentsInChildren<engine::Joint2D>(true)) {
        joints_.emplace_back(joint);
    }
    for (auto* body : game_object()->GetComponentsInChildren<engine::Rigidbody2D>(true)) {
        rigs_.emplace_back(body);
    }
    for (auto* collider : game_object()->GetComponentsInChildren<engine::Collider2D>(true)) {
        cols_.emplace_back(collider);
    }
}

// ---- Set-up ----

void Stickman::NormalStickman() {
    transform()->set_euler_angles(engine::Vec3(0));
    for (engine::Transform* segment : Segments()) {
        if (segment) segment->set_euler_angles(engine::Vec3(0));
    }
}

// Sets up a figure that stands by itself. Two indices share a pose while each keeps its own launch
// point: index 4 and index 5 both take pose3, but the arrow goes to arrow_pos[4] or arrow_pos[5].
// The pose has to be chosen before UpdatePosition, which looks up the standing height from it.
void Stickman::InitStickmanByPose(int index) {
    if (index <= 1) {
        init_posture = stick_posture::pose1;
    } else if (index <= 3) {
        init_posture = stick_posture::pose2;
    } else if (index <= 5) {
        init_posture = stick_posture::pose3;
    } else if (index <= 7) {
        init_posture = stick_posture::pose4;
    } else {
        init_posture = stick_posture::none;
    }
    // Kinematic bodies do not answer to gravity or forces, so the pose holds until UnKinematic
    // frees them.
    Kinematic();
    SetupBone(true);
    // A pose without a launch point is a data error: at() stops the handler here.
    engine::Transform* point = arrow_pos.at(static_cast<std::size_t>(index)).get();
    if (arrow) {
        arrow->game_object()->SetActive(true);
        if (point) arrow->set_position(point->position());
    }
    // Outside a level (a template preview, a test) there is no marker: the figure stays put.
    if (engine::GameObject* marker = engine::GameObject::Find("player_position")) {
        const engine::Vec3 p = marker->transform()->position();
        UpdatePosition(engine::Vec2(p.x, p.y));
    }
    engine::Ref<Stickman> self(this);
    engine::Ref<engine::Transform> launch_point(point);
    // The launch point is read a moment later, not at once, because the figure has only just been
    // posed and moved. Figure or point may be gone by then, so both are tested.
    engine::DelayedCall(
        0.1f,
        [self, launch_point] {
            if (!self || !launch_point) return;
            const engine::Vec3 p = launch_point->position();
            self->arrow_pos_selected = engine::Vec2(p.x, p.y);
        },
        engine::TimeKind::Real, this);
}

// Sets up a figure that belongs to a vehicle, in whatever init_posture already holds. A static one
// is frozen with its colliders off, so it neither falls nor gets hit; otherwise bodies and
// colliders are live and the timers of SetupBone bring in the balance.
void Stickman::InitStickmanByVehicle(bool is_home_intro, bool static_stickman) {
    is_home_intro_ = is_home_intro;
    SetupBone(static_stickman);
    if (static_stickman) {
        Kinematic();
        DeactiveCollider();
    } else {
        UnKinematic();
        ActiveCollider();
    }
    for (const auto& bone : bones_) {
        if (bone) bone->is_home_intro = is_home_intro;
    }
}

// Turns the segments to the stored angles of init_posture. Without pose data, or with a pose the
// data lacks, it returns early: the figure stays as it is and no balance timers are started.
void Stickman::SetupBone(bool static_stickman) {
    if (!posture) return;
    const Posture* pose = posture->Find(init_posture);
    if (!pose) return;
    const auto& e = pose->eulers;
    // Parents before children: turning a segment carries the segments hung from it.
    const std::pair<engine::Transform*, std::size_t> order[] = {
        {body1.get(), 1},  {head.get(), 0},       {body2.get(), 2},  {body3.get(), 3},
        {larm.get(), 4},   {lforce_arm.get(), 5}, {rarm.get(), 6},   {rforce_arm.get(), 7},
        {lleg1.get(), 8},  {lleg2.get(), 9},      {lfoot.get(), 10}, {rleg1.get(), 11},
        {rleg2.get(), 12}, {rfoot.get(), 13}};
    // k is the place in the pose data, not in this list: the head is turned second but reads entry
    // 0. The angles are fetched before the null test, so a pose with too few entries throws even
    // where the segment is missing.
    for (const auto& [segment, k] : order) {
        const engine::Vec3& angles = e.at(k);
        if (segment) segment->set_euler_angles(angles);
    }
    // The root's own joints hold it to the trunk as they were made; making them again at the
    // next physics step lets them hold the pose just taken instead of pulling the trunk back.
    for (engine::Joint2D* joint : game_object()->GetComponents<engine::Joint2D>()) {
        // A joint that was switched off stays off.
        if (!joint->enabled()) continue;
        joint->set_enabled(false);
        joint->set_enabled(true);
    }
    // A static figure is held by its kinematic bodies, so it gets no balance timers.
    if (static_stickman) return;
    for (const auto& bone_ref : bones_) {
        // Two timers for each bone: after 0.1 s its present rotation becomes the balance target,
        // after 1 s the balance is switched on. In this order the balance starts out holding the
        // pose just taken instead of pulling toward an older target. The bone can be destroyed in
        // the meantime, hence the tests inside.
        engine::Ref<Bone> bone = bone_ref;
        engine::DelayedCall(
            0.1f,
            [bone] {
                if (!bone) return;
                auto* balance = bone->GetComponent<StickmanBalance>();
                auto* body = bone->GetComponent<engine::Rigidbody2D>();
                if (balance && body) balance->targetRotation = body->rotation();
            },
            engine::TimeKind::Real, bone.get());
        engine::DelayedCall(
            1.0f,
            [bone] {
                if (!bone) return;
                if (auto* balance = bone->GetComponent<StickmanBalance>())
                    balance->set_enabled(true);
            },
            engine::TimeKind::Real, bone.get());
    }
}

void Stickman::UpdatePosition(engine::Vec2 pos) {
    // The given point is where the feet stand. In pose1 a point at height 2 puts the root at 7.7.
    pos.y += StandingLift(init_posture);
    transform()->set_position(engine::Vec3(pos.x, pos.y, 0));
}

void Stickman::ReloadSkin() {
    // Read again, since the worn hero may have changed after Awake.
    setup_hero_skin = WornHero();
    LoadSkin();
    for (const auto& bone : bones_) {
        if (bone) bone->ReloadSkin();
    }
}

void Stickman::LoadSkin() {
    if (skin_data) {
        if (const skin* found = skin_data->Find(setup_hero_skin)) {
            const auto segments = Segments();
            for (std::size_t k = 0; k < segments.size(); ++k) {
                engine::Transform* segment = segments[k];
                // The skin picture is child 2 of a segment. A segment without that child, or a
                // child without a renderer, is passed over but still uses up its colour index.
                engine::Transform* skin_object = segment ? segment->GetChild(2) : nullptr;
                auto* renderer =
                    skin_object ? skin_object->GetComponent<engine::SpriteRenderer>() : nullptr;
                if (renderer) renderer->set_color(found->colors.at(k));
            }
        }
    }
    for (std::size_t j = 0; j < hero_attach_sprites.size(); ++j) {
        // List j belongs to the hero numbered j: with hero 2 worn, list 2 is shown and the others
        // are hidden. A hero beyond the end of the lists hides them all. This runs even without
        // skin data.
        const bool worn = static_cast<int>(j) == static_cast<int>(setup_hero_skin);
        for (const auto& attachment : hero_attach_sprites[j].attachments) {
            if (attachment) attachment->SetActive(worn);
        }
    }
}

void Stickman::Kinematic() {
    for (const auto& body : rigs_) {
        if (body) body->set_is_kinematic(true);
    }
}

void Stickman::UnKinematic() {
    // Called before anything was gathered, the loop would find no bodies and the figure would stay
    // frozen.
    if (rigs_.empty()) GatherBodies();
    for (const auto& body : rigs_) {
        if (body) body->set_is_kinematic(false);
    }
}

void Stickman::ActiveCollider() {
    if (cols_.empty()) GatherBodies();
    for (const auto& collider : cols_) {
        if (collider) collider->set_enabled(true);
    }
}

void Stickman::DeactiveCollider() {
    for (const auto& collider : cols_) {
        if (collider) collider->set_enabled(false);
    }
}

// With one mass for all bodies, Impact and Eject, which multiply velocity by mass, throw each of
// them equally fast.
void Stickman::SetNewMass() {
    for (const auto& body : rigs_) {
        if (body) body->set_mass(kFreeMass);
    }
}

// Covers the colliders gathered so far; ones added to the figure later still collide until this is
// called again.
void Stickman::IgnoreCollision(engine::Collider2D* other) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    if (!world || !other) return;
    for (const auto& collider : cols_) {
        if (collider) world->SetIgnoreCollision(collider.get(), other, true);
    }
}

// Climbs from t through its parents, so a wheel or any other part hung under the vehicle counts as
// well as its root. The pairing's completed flag is not looked at, so a rider already thrown off
// still knows its vehicle.
bool Stickman::IsOwnVehicle(const engine::Transform* t) const {
    const StickVehicle* pairing = stick_vehicle.get();
    const Vehicle* ride = pairing ? pairing->vehicle.get() : nullptr;
    if (!ride || !t) return false;
    for (const engine::Transform* up = t; up; up = up->parent()) {
        if (up == ride->transform()) return true;
    }
    return false;
}

// ---- Freeing and throwing ----

void Stickman::PushByStartUI(engine::Vec2 direct, float speed, engine::Vec2 position) {
    // The launch step is opened and the surface of an earlier launch forgotten before the force is
    // added, so that contacts heard in the coming physics step are filed as the launch surface.
    impact_completed = true;
    launch_step_ = LaunchStep::Pending;
    launch_surface_.clear();
    off_launch_surface_ = 0;
    if (arrow) arrow->game_object()->SetActive(false);
    // The same force goes to each body: direction (0, 1) at speed 10 gives (0, 500). It acts at
    // one shared point, so a body whose centre lies off its line is also set turning.
    const engine::Vec2 force = direct * speed * 50.0f;
    for (const auto& body : rigs_) {
        if (body) body->AddForceAtPosition(force, position);
    }
}

void Stickman::PushByArrowMovement(engine::Vec2 direct, float speed) {
    // Opens no launch step and leaves launch_surface_ alone, so a surface first touched after this
    // push is not taken for the launch surface.
    impact_completed = true;
    if (arrow) arrow->game_object()->SetActive(false);
    for (const auto& body : rigs_) {
        if (body) body->AddForce(direct * speed);
    }
}

// For a figure still held by its vehicle this only notes an impact at the root and moves nothing.
// A free figure, or one whose pairing is completed, gets the force on the one body that sits on
// the given segment.
void Stickman::PushBone(engine::Transform* bone, engine::Vec2 direct, float speed) {
    StickVehicle* pairing = stick_vehicle.get();
    if (!pairing || pairing->completed) {
        if (anim) anim->Play("default");
        for (const auto& body : rigs_) {
            if (!body || !bone || body->transform() != bone) continue;
            // Multiplying by the mass makes light and heavy segments speed up alike. Direction (1,
            // 0), speed 10 and mass 50 give a force of (100, 0).
            body->AddForce(direct * speed * body->mass() / 5.0f);
            if (Bone* segment = bone->GetComponent<Bone>()) segment->ShowBone();
            break;
        }
        return;
    }
    impacted = true;
    impact_pos = transform()->position();
}

void Stickman::ImpactBone(engine::Transform* boneTrans, engine::Transform* impacter) {
    if (!boneTrans) return;
    if (Bone* segment = boneTrans->GetComponent<Bone>()) {
        const engine::Vec3 p = boneTrans->position();
        // The segment's own position is passed as the point of contact.
        segment->Collision(impacter, engine::Vec2(p.x, p.y));
    }
}

// Only leaves a note of the impact; velocities are set by Impact and ImpactByVehicle.
void Stickman::SetImpactData(engine::Vec3 impactPos) {
    impacted = true;
    impact_pos = impactPos;
}

// The common first step of the throws. The balance has to be off before they set velocities, or it
// would go on turning the bones back toward their standing rotation.
void Stickman::impactHandle() {
    impact_completed = true;
    for (const auto& bone : bones_) {
        if (!bone) continue;
        if (auto* balance = bone->GetComponent<StickmanBalance>()) balance->set_enabled(false);
    }
}

// Replaces the bodies' velocities instead of adding to them, so earlier motion is lost. The throw
// goes from the root toward impactPos, and grows with the distance between them until the cap.
void Stickman::Impact(engine::Vec3 impactPos) {
    impactHandle();
    const engine::Vec3 root = transform()->position();
    const engine::Vec2 d(impactPos.x - root.x, impactPos.y - root.y);
    for (const auto& body : rigs_) {
        if (!body) continue;
        const float m = body->mass();
        // In a run, mass 50 and an offset of (1.4, 0) give (10, 0). In the intro the division by 7
        // falls away and 10 is added upward before the mass is applied.
        const engine::Vec2 v = is_home_intro_ ? (d + engine::Vec2(0, 10)) * m : d * m / 7.0f;
        body->set_velocity(Shortened(v, 100));
    }
}

void Stickman::ImpactByVehicle(engine::Vec3 impactPos) {
    impactHandle();
    engine::Log::Debug("impact by vehicle");
    const engine::Vec3 root = transform()->position();
    const engine::Vec2 d(impactPos.x - root.x, impactPos.y - root.y);
    for (const auto& body : rigs_) {
        if (!body) continue;
        const float m = body->mass();
        // In a run the offset counts 21 times as much as in Impact, with a small upward part: mass
        // 10 and offset (2, 0) give (60, 10), which is still under the cap of 100.
        const engine::Vec2 v =
            is_home_intro_ ? (d + engine::Vec2(0, 11)) * m : 3 * m * d + m * engine::Vec2(0, 1);
        body->set_velocity(Shortened(v, 100));
    }
}

// Throws along a given direction instead of toward a point, and without the cap of 100 that the
// impacts have: mass 50 and (0, 3) give 150 upward.
void Stickman::Eject(engine::Vec2 direct) {
    impactHandle();
    for (const auto& body : rigs_) {
        if (body) body->set_velocity(body->mass() * direct);
    }
}

// ---- Run tracking ----

bool Stickman::IsLaunchPadContact(const engine::Collider2D* other) {
    if (!other) return false;
    // Asking has a side effect during the launch step: whatever collider is asked about is
    // remembered, once, as part of the launch surface. After that step only remembered colliders
    // match, until Update forgets them.
    if (in_launch_step()) {
        if (std::none_of(launch_surface_.begin(), launch_surface_.end(),
                         [other](const auto& c) { return c.Is(other); }))
            launch_surface_.emplace_back(const_cast<engine::Collider2D*>(other));
        return true;
    }
    return std::any_of(launch_surface_.begin(), launch_surface_.end(),
                       [other](const auto& c) { return c.Is(other); });
}

// Takes one step per call: a push leaves the state at Pending, the first call makes it Running,
// the second None. The else is needed, as two separate tests would run through both changes in a
// single call and the launch step would be over before its contacts arrive.
void Stickman::FixedUpdate() {
    // The push acts in the first physics step after it; the contacts of that step are heard
    // right after it, before the next FixedUpdate.
    if (launch_step_ == LaunchStep::Pending) {
        launch_step_ = LaunchStep::Running;
    } else if (launch_step_ == LaunchStep::Running) {
        launch_step_ = LaunchStep::None;
    }
}

void Stickman::Update() {
    IngamePopup* hud = Hud();
    const bool started = hud && hud->started;
    // A paused game is not part of the run: the time limits of the resting test wait too.
    if (started && !engine::Time::paused()) life_time_ += engine::Time::unscaled_delta_time();

    if (!launch_surface_.empty()) {
        // Still on the surface while one remembered collider is among those the bones touch. The
        // time off it has to be unbroken: 0.1 s away, a touch and another 0.1 s away keep the
        // surface, because the touch sets the clock back to zero and neither stretch reaches 0.15.
        const bool on_it = std::any_of(
            Bone::collisions.begin(), Bone::collisions.end(), [this](const auto& touched) {
                return std::any_of(launch_surface_.begin(), launch_surface_.end(),
                                   [&](const auto& c) { return c && c == touched; });
            });
        off_launch_surface_ = on_it ? 0 : off_launch_surface_ + engine::Time::delta_time();
        if (off_launch_surface_ >= kLaunchAirborne) launch_surface_.clear();
    }

    if (is_home_intro_) {
        if (impact_completed && rig) {
            // Halved on each frame, so by itself a speed of 8 is down to 1 after three frames.
            rig->set_velocity(rig->velocity() * 0.5f);
            rig->set_angular_velocity(rig->angular_velocity() * 0.5f);
        }
        // The intro has no resting test, no countdown and no flip count.
        return;
    }

    const bool fell_out = transform()->position().y < kFallOutY;
    // A figure that fell out gets in here even after endgame; countdown_started_ is what then
    // prevents a second countdown.
    if ((!endgame && life_time_ > 5) || fell_out) {
        // A rider still seated moves with its vehicle, whatever its own body reads, and is
        // not at rest for want of hits while its vehicle still rolls on.
        const StickVehicle* pairing = stick_vehicle.get();
        const Vehicle* ride = pairing && !pairing->completed ? pairing->vehicle.get() : nullptr;
        const engine::Rigidbody2D* mover = ride ? ride->myrig() : rig.get();
        const bool still = mover && glm::length(mover->velocity()) <= kRestSpeed;
        const bool quiet = engine::Time::time() - bone_impact_time > 4;
        // One reason is enough. A rider in a vehicle rolling at speed 3 is not resting after 6
        // seconds, however long ago the last hit was, but it is once life_time_ passes 15. A
        // figure off its vehicle also rests after 4 seconds without a hit, even while it slides.
        const bool resting = still || fell_out || life_time_ > 15 || (quiet && !ride);
        if (resting) {
            // Counts resting frames and is not set back when motion returns. Up to a count of two,
            // a moving frame clears the rest time and cancels a countdown; from three on, the rest
            // time is kept across such frames.
            ++countdown_endgame_try_;
            countdown_temp_ += engine::Time::delta_time();
            // More than one second of rest in game time is needed, so a short halt at the top of a
            // bounce does not start the countdown.
            if (UIController::instace && started && countdown_temp_ > 1 && !countdown_started_) {
                countdown_started_ = true;
                ieCountdown_ = StartSequence(IECountdown());
            }
        } else if (countdown_endgame_try_ <= 2) {
            countdown_temp_ = 0;
            if (countdown_started_ && ieCountdown_) {
                if (txt_countdown_end) txt_countdown_end->game_object()->SetActive(false);
                StopSequence(ieCountdown_);
                ieCountdown_ = {};
                countdown_started_ = false;
            }
        }
    }

    const engine::Vec3 up = transform()->up();
    const engine::Vec2 a(last_transform_up_.x, last_transform_up_.y);
    const engine::Vec2 b(up.x, up.y);
    const float norms = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // The angle between the kept up direction and the present one. Rounding can push the quotient
    // slightly past 1, where acos gives no number, hence the clamp. A vector of almost no length
    // counts as no turn.
    const float angle =
        norms < 1e-15f
            ? 0.0f
            : std::acos(std::clamp(glm::dot(a, b) / norms, -1.0f, 1.0f)) * engine::kRad2Deg;
    // The kept direction changes only here, so slow turning adds up against the same reference.
    // From upright to upside down is one half, on to upright again the second, and two halves make
    // a flip; three halves still count as one.
    if (angle >= kHalfFlipDegrees) {
        last_transform_up_ = up;
        ++flip_half_;
        flip_counter = flip_half_ / 2;
    }
}

// Draws together joints that physics has left open by more than joint_slack, once the figure is
// let go. A slack of zero or less turns this off, and the lift out of the ground with it.
void Stickman::LateUpdate() {
    if (!impact_completed || is_home_intro_ || joint_slack <= 0) return;
    // The corrections follow the physics: while the game clock stands (paused, or a replay
    // writing recorded poses) nothing may be moved.
    if (engine::Time::time_scale() <= 0) return;
    const StickVehicle* pairing = stick_vehicle.get();
    // A rider still seated is left alone until its pairing is completed.
    if (pairing && !pairing->completed) return;
    // Parents first: setting a limb back carries the limbs hung from it along, so their own
    // joints are judged where they then are.
    for (const auto& joint_ref : joints_) {
        engine::Joint2D* joint = joint_ref.get();
        if (!joint || !joint->is_active()) continue;
        engine::Rigidbody2D* own = joint->attached_rigidbody();
        engine::Rigidbody2D* other = joint->connected_body();
        if (!own || !other) continue;
        const engine::Vec2 a(joint->transform()->local_to_world() *
                             engine::Vec4(joint->anchor(), 0, 1));
        const engine::Vec2 b(other->transform()->local_to_world() *
                             engine::Vec4(joint->connected_anchor(), 0, 1));
        // Points from this joint's anchor to the matching anchor on the connected body, both in
        // world space.
        const engine::Vec2 gap = b - a;
        // Squares are compared, which saves a root. With a slack of 0.5 a gap of (0.3, 0.3) gives
        // 0.18 against 0.25 and stays; (0.4, 0.4) gives 0.32 and is closed.
        if (glm::dot(gap, gap) <= joint_slack * joint_slack) continue;
        // The body lower in the hierarchy moves: moving the other would carry this one along.
        if (other->transform()->IsChildOf(own->transform())) {
            // The whole gap is closed, not just the part beyond the slack, and the sign depends on
            // which end moves. With this anchor at 2 and the other at 5 the gap is 3: either the
            // other body goes back by 3 or, below, this one goes forward by 3.
            other->set_position(other->position() - gap);
        } else {
            own->set_position(own->position() + gap);
        }
    }
    // Comes last, because closing a joint can itself put a segment end under the ground.
    LiftOutOfGround();
}

void Stickman::LiftOutOfGround() {
    // Ground is a one-sided line: what ends up under it may rise through it, but nothing
    // makes it. When a segment end is found under the level's terrain line, the whole figure is
    // lifted by that much, so no joint is pulled open by it.
    if (!rig) return;
    // The line is read on the first call and kept in world space, so ground that is moved or built
    // later is not noticed. The flag is set before the search, so a level without such a line is
    // not searched again each frame.
    if (!ground_line_read_) {
        ground_line_read_ = true;
        for (engine::GameObject* ground : engine::GameObject::FindGameObjectsWithTag("ground")) {
            const auto* line = ground->GetComponent<engine::EdgeCollider2D>();
            if (!line || !line->one_sided()) continue;
            const engine::Mat4& m = ground->transform()->local_to_world();
            for (const engine::Vec2& p : line->points()) {
                ground_line_.emplace_back(m * engine::Vec4(p, 0, 1));
            }
            // Written right to left to hold from above; read left to right.
            if (ground_line_.size() > 1 && ground_line_.front().x > ground_line_.back().x)
                std::reverse(ground_line_.begin(), ground_line_.end());
            // Only the first one-sided line is used; points of a second one would break the
            // left-to-right order that the search below needs.
            break;
        }
    }
    // One point gives no stretch of ground to measure against.
    if (ground_line_.size() < 2) return;
    float lift = 0;
    for (const auto& bone : bones_) {
        engine::Transform* segment = bone ? bone->transform() : nullptr;
        if (!segment) continue;
        auto* box = segment->GetComponent<engine::BoxCollider2D>();
        if (!box || !box->enabled()) continue;
        const engine::Vec2 half = box->size() * 0.5f;
        // The two tested ends lie on the longer axis of the box. A box of size (1, 4) without
        // offset has half sides (0.5, 2), so the ends are (0, 2) and (0, -2) in the segment's own
        // space.
        const engine::Vec2 axis =
            half.x > half.y ? engine::Vec2(half.x, 0) : engine::Vec2(0, half.y);
        const engine::Mat4& m = segment->local_to_world();
        for (const engine::Vec2 end : {box->offset() + axis, box->offset() - axis}) {
            const engine::Vec2 p(m * engine::Vec4(end, 0, 1));
            // Beyond the line's ends there is no ground to compare with. The test also guards the
            // search: strictly between first and last x, upper_bound finds a point that has
            // another before it, so both reads below are valid.
            if (p.x <= ground_line_.front().x || p.x >= ground_line_.back().x) continue;
            const auto right = std::upper_bound(
                ground_line_.begin(), ground_line_.end(), p.x,
                [](float x, const engine::Vec2& point) { return x < point.x; });
            const engine::Vec2 b = *right, a = *(right - 1);
            // Finds the height of the line straight above or below the end. From a (0, 0) to b (4,
            // 2), an end at (1, 0.2) gives t 0.25 and a line height of 0.5, so it is 0.3 deep. On
            // a vertical step t is 1, which takes b's height and avoids dividing by zero.
            const float t = b.x - a.x > 1e-6f ? (p.x - a.x) / (b.x - a.x) : 1.0f;
            const float depth = a.y + (b.y - a.y) * t - p.y;
            // The deepest end within reach decides, so one move clears them all: depths of 0.3 and
            // 0.5 give a lift of 0.52. An end 3 or more below the line is ignored.
            if (depth > 0 && depth < kGroundLiftReach) lift = std::max(lift, depth + kGroundLiftClearance);
        }
    }
    if (lift > 0) rig->set_position(rig->position() + engine::Vec2(0, lift));
}

// Counts 3, 2, 1 at the figure, then opens the results. Update can stop it while it waits for a
// frame, and up to the last wait nothing has been stored, so a cancelled countdown leaves no trace
// in the saved progress.
engine::Sequence Stickman::IECountdown() {
    engine::TextMesh* label = txt_countdown_end.get();
    engine::Color color = engine::Color::White();
    if (label) {
        label->game_object()->SetActive(true);
        if (UIController* controller = UIController::instace.get();
            controller && controller->pool) {
            // Under the pool the label no longer moves and turns with the parent it had.
            label->transform()->SetParent(controller->pool.get(), true);
        }
        label->transform()->set_euler_angles(engine::Vec3(0));
        color = label->color();
    }
    for (int i = 3; i > 0; --i) {
        if (!txt_countdown_end) break;
        label = txt_countdown_end.get();
        // Read once per number, so each number rises from where the figure was when it appeared
        // and does not follow it.
        const engine::Vec3 root = transform()->position();
        label->transform()->set_position(engine::Vec3(root.x, root.y, -2));
        label->set_text(std::to_string(i));
        // Starts fully transparent, and the tween brings the alpha to 1 in 0.3 s. The colour was
        // read before the loop, so one number's fade does not affect the next.
        label->set_color(engine::Color{color.r, color.g, color.b, 0});
        engine::Ref<engine::TextMesh> ref(label);
        engine::TweenTo<engine::Color>(
            label, [ref] { return ref ? ref->color() : engine::Color::Clear(); },
            [ref](const engine::Color& c) {
                if (ref) ref->set_color(c);
            },
            engine::Color{color.r, color.g, color.b, 1}, 0.3f);
        // One second of real time per number, but not while the game is paused: the results
        // must never open under the pause screen.
        for (float moved = 0; moved < 1.0f;) {
            co_await engine::NextFrame{};
            if (engine::Time::paused()) continue;
            // The cap makes the last frame land exactly on 1: 0.98 plus 0.05 becomes 1, and the
            // easing is not asked for a value past its end.
            moved = std::min(1.0f, moved + engine::Time::unscaled_delta_time());
            // Leaves this loop, and the test at the top of the outer one ends that too. A lost
            // label skips the remaining numbers but the results still open.
            if (!txt_countdown_end) break;
            const float k = engine::Evaluate(engine::Ease::Default, moved);
            txt_countdown_end->transform()->set_position(engine::Vec3(root.x, root.y + 3 * k, -2));
        }
    }
    while (engine::Time::paused()) co_await engine::NextFrame{};
    if (UIController* controller = UIController::instace.get()) {
        if (controller->CompletePopup) controller->CompletePopup->Show();
    }
    AnalysData();
    // Set after the scores are booked; from here on the resting test ignores a figure that has not
    // fallen out.
    endgame = true;
}

// Adds the run's figures to the saved missions and achievements and raises the best score. Each
// run adds its figures again, so it must be called once per run. Without a controller nothing is
// stored.
void Stickman::AnalysData() {
    UIController* controller = UIController::instace.get();
    if (!controller) return;
    if (auto& missions = SavedState::mission_pref; missions && controller->MissionData) {
        for (mission_item_pref& slot : missions->progresses) {
            const mission* goal = controller->MissionData->MissionOf(slot);
            if (!goal) continue;
            // Such a mission has to be met within one run, so earlier progress is dropped first.
            // With 30 saved and 12 from this run it ends at 12, where another mission would reach
            // 42.
            if (goal->at_once) slot.current = 0;
            AddDataToPref(slot, goal->name);
        }
        controller->SaveMissionPref();
    }
    if (auto& achievements = SavedState::achievement_pref;
        achievements && controller->AchievementData) {
        const auto& list = controller->AchievementData->missions1;
        for (mission_item_pref& slot : achievements->progresses) {
            // A saved index that the present list does not hold is skipped, not read out of
            // bounds.
            if (slot.index < 0 || slot.index >= static_cast<int>(list.size())) continue;
            AddDataToPref(slot, list[static_cast<std::size_t>(slot.index)].name);
        }
        controller->SaveAchievementPref();
    }
    if (get_score > static_cast<float>(controller->best_score())) {
        // The best score is only ever raised here, and a score too large for an int is clamped
        // before it is stored.
        controller->set_best_score(engine::ClampToInt(get_score));
    }
}

void Stickman::AddDataToPref(mission_item_pref& pref, mission_name name) const {
    // A name without a case below keeps this 0, so its progress stays as it was.
    float figure = 0;
    switch (name) {
        case mission_name::break_bone:
            figure = break_bone_score;
            break;
        case mission_name::break_arm:
            figure = break_arm_score;
            break;
        case mission_name::break_spine:
            figure = break_spine_score;
            break;
        case mission_name::air_time:
            figure = air_time_score;
            break;
        case mission_name::break_vehicle:
            figure = break_vehicle;
            break;
        case mission_name::get_score:
            figure = get_score;
            break;
        case mission_name::get_score_wo_vehicle:
            figure = get_score_wo_vehicle;
            break;
        case mission_name::flip:
            figure = static_cast<float>(flip_counter);
            break;
    }
    // Both the conversion and the sum stop at the int limits, so progress near the top stays there
    // instead of wrapping round to a negative number.
    pref.current = engine::SaturatingAdd(pref.current, engine::ClampToInt(figure));
}

}  // namespace game
