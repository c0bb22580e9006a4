/*
 * Turns physics contacts into score, sounds and visual effects. The contact callbacks all lead to
 * Collision, which drops contacts that are no hits and lets RateHit measure the rest and start the
 * effects. Separately, Update watches the contact list shared by all segments and starts IEBalance
 * after a spell without contact. Timed effects run as sequences or tweens that hold Refs and test
 * them again after waiting, since their objects may be gone by then.
 */
#include "game/run/bone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/saturating.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/data/comfort_settings.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/run/camera_follow.h"
#include "game/run/ingame_popup.h"
#include "game/run/replay_recorder.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/run/stickman_balance.h"
#include "game/run/time_scale_control.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

/// Below this squared length a contact point stands for "no point" (a trigger).
constexpr float kNoPointSqr = 9.99999944e-11f;

engine::TweenHandle TweenSpriteColor(engine::SpriteRenderer* sprite, const engine::Color& end,
                                     float duration) {
    // The tween holds a Ref, so once the sprite is destroyed it reads white and writes nothing.
    engine::Ref<engine::SpriteRenderer> ref(sprite);
    return engine::TweenTo<engine::Color>(
        sprite, [ref] { return ref ? ref->color() : engine::Color::White(); },
        [ref](const engine::Color& c) {
            if (ref) ref->set_color(c);
        },
        end, duration);
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Gives null for an empty list. The result points into the caller's vector, so use it before that
// vector changes.
const engine::AssetRef<engine::AudioClip>* Pick(
    const std::vector<engine::AssetRef<engine::AudioClip>>& clips) {
    if (clips.empty()) return nullptr;
    return &clips[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

void Bone::Fields(engine::FieldVisitor& v) {
    v("sprite", sprite);
    v("bone", bone);
    v("par_impacts", par_impacts);
    v("force_break_bone", force_break_bone);
    v("soft_flash_color", soft_flash_color);
}

void Bone::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("is_home_intro", is_home_intro);
    v("balance_at", balance_at);
    v("impact_life_time", impact_life_time_);
    v("init_color", init_color_);
}

void Bone::Awake() {
    rig_ = GetComponent<engine::Rigidbody2D>();
    is_head_ = Contains(name(), "head");
    // Every cloud starts out free. dust_uses_ runs parallel to par_impacts, so both must keep the
    // same length and order.
    deactive_par_impact_.assign(par_impacts.begin(), par_impacts.end());
    dust_uses_.assign(par_impacts.size(), 0);
    if (sprite) init_color_ = sprite->color();
}

void Bone::Start() {
    StartSequence(IECaptureColor());
}

engine::Sequence Bone::IECaptureColor() {
    // By the next frame the figure has put on its hero's colours.
    co_await engine::NextFrame{};
    ReloadSkin();
}

void Bone::ReloadSkin() {
    if (sprite) init_color_ = sprite->color();
}

void Bone::OnDestroy() {
    if (sprite) engine::KillTweens(sprite.get());
    if (bone) engine::KillTweens(bone.get());
}

void Bone::OnCollisionEnter2D(const engine::Collision2D& collision) {
    ++contacts_;
    // One entry per contact, so a collider touched by two segments is listed twice, and each exit
    // takes out a single entry.
    collisions.emplace_back(collision.collider);
    const engine::Vec2 point =
        collision.contacts.empty() ? engine::Vec2(0) : collision.contacts.front().point;
    Stickman* figure = Stickman::instance.get();
    // Holds only during the call below. A launch pad contact skips the rating but can still be
    // reported to the figure as impact data.
    unrated_ = figure && figure->IsLaunchPadContact(collision.collider);
    Collision(collision.transform, point);
    unrated_ = false;
}

void Bone::OnCollisionExit2D(const engine::Collision2D& collision) {
    // The floor keeps an exit without a counted enter from pushing the count below zero, which
    // would hide later contacts from touching().
    contacts_ = std::max(0, contacts_ - 1);
    auto it = std::find_if(collisions.begin(), collisions.end(),
                           [&](const auto& ref) { return ref.Is(collision.collider); });
    if (it != collisions.end()) collisions.erase(it);
}

void Bone::OnTriggerEnter2D(engine::Collider2D* other) {
    // Triggers are left out of contacts_ and collisions, so passing through one does not delay or
    // suspend the balance hold.
    if (other) Collision(other->transform(), engine::Vec2(0));
}

void Bone::Collision(engine::Transform* other, engine::Vec2 contactPoint) {
    if (!other) return;
    Stickman* figure = Stickman::instance.get();
    if (figure && figure->endgame) return;
    // The figure's own vehicle is no hit, whatever touches (its colliders are ignored too).
    if (figure && figure->IsOwnVehicle(other)) return;

    // The launch is no hit: the pad the figure stood on is met again as it leaves.
    if (figure && figure->impact_completed && !unrated_)
        last_hit_ = RateHit(*figure, other, contactPoint);

    if (other->CompareTag(kTagZoomout)) {
        if (CameraFollow* camera = CameraFollow::instance.get()) camera->ZoomOutByObject();
    }
    // Tested after the rating on purpose: vehicles and wind can score, but their position is not
    // passed on as impact data.
    if (other->CompareTag(kTagVehicle) || other->CompareTag(kTagWind)) return;
    if (figure) figure->SetImpactData(other->position());
}

Bone::HitClass Bone::RateHit(Stickman& figure, engine::Transform* other,
                             engine::Vec2 contactPoint) {
    const float now = engine::Time::time();
    figure.bone_impact_time = now;
    const bool damage = other->CompareTag(kTagDamage);
    // Stands in for the other side's speed when it has no rigidbody. Hitting plain ground at speed
    // 6 gives m = 12, a break at the default threshold of 10; at speed 4, m = 8 is a bruise.
    float k = 2;
    if (auto* other_body = other->GetComponent<engine::Rigidbody2D>()) {
        k = glm::length(other_body->velocity());
    }
    const float speed = rig_ ? glm::length(rig_->velocity()) : 0.0f;
    const float m = speed * k;
    const float f = force_break_bone;

    HitClass hit = HitClass::Light;
    // A damage touch breaks the segment and asks for slow motion whatever its strength; an
    // ordinary hit needs m of 2f, 20 by default, for the slow motion.
    if (damage) {
        hit = HitClass::Broken;
        ShowBone();
        RequestSlowMotion();
    } else if (m >= f) {
        hit = HitClass::Broken;
        ShowBone();
        if (m >= 2 * f) RequestSlowMotion();
    } else if (m >= f / 3) {
        hit = HitClass::Bruised;
    }

    if (hit == HitClass::Broken) {
        const float point_sqr = glm::dot(contactPoint, contactPoint);
        // A trigger passes (0, 0), whose squared length is under the limit, so dust rises only
        // from a real contact point on the ground.
        if (other->CompareTag(kTagGround) && !(point_sqr < kNoPointSqr)) ShowDust(contactPoint);
        figure.break_bone_score += m;
        if (Contains(name(), "arm")) figure.break_arm_score += m;
        if (Contains(name(), "body")) figure.break_spine_score += m;
    }
    // The strength of the flush follows the hit: m = 5 with f = 10 asks for half the way to red_.
    if (hit != HitClass::Light) Tint(m / f);

    // Light hits count as well. The second total grows only while the figure is not stuck to a
    // vehicle.
    if (!figure.stick_vehicle) figure.get_score_wo_vehicle += m;
    figure.get_score += m;
    if (ReplayRecorder* recorder = ReplayRecorder::instance.get())
        recorder->NoteHit(transform(), other, m,
                          hit == HitClass::Broken    ? ReplayEvent::Kind::Break
                          : hit == HitClass::Bruised ? ReplayEvent::Kind::Bruise
                                                     : ReplayEvent::Kind::Hit);
    if (UIController* controller = UIController::instace.get()) {
        if (IngamePopup* hud = controller->IngamePopup.get()) {
            // The score is a float that keeps growing; clamping keeps a huge value within the
            // range of int.
            hud->UpdateScore(engine::ClampToInt(figure.get_score));
        }
    }

    if (SoundControl* sound = SoundControl::instance.get()) {
        // The time is static, so the whole figure gives at most one voice clip per second, however
        // many segments hit at once.
        if (now - sound_ouch_time > 1) {
            sound_ouch_time = now;
            if (auto* clip = Pick(sound->ouchs)) sound->PlayShot(*clip, 1);
        }
        // Strongest first, as each test would also accept the stronger hits. With f = 10 the steps
        // are 50, 20 and 10; a weaker damage touch still gets bone1, and only unbroken segments
        // reach the limited soft sound.
        if (m >= 5 * f) {
            sound->PlayShot(sound->bone3, 1);
        } else if (m >= 2 * f) {
            sound->PlayShot(sound->bone2, 1);
        } else if (m >= f || damage) {
            sound->PlayShot(sound->bone1, 1);
        } else if (now - sound_hit_time > 1) {
            sound_hit_time = now;
            if (auto* clip = Pick(sound->body_hits)) sound->PlayShot(*clip, 1);
        }
    }
    return hit;
}

void Bone::RequestSlowMotion() {
    // IEShowBone puts the time scale back to 1 when the overlay goes.
    if (TimeScaleControl* control = TimeScaleControl::instance.get()) control->Set(0.6f, false);
}

void Bone::Tint(float t) {
    engine::SpriteRenderer* skin = sprite.get();
    if (!skin) return;
    engine::Color target = engine::LerpColor(init_color_, red_, t);
    target.a = 1;
    // Also cancels a fade back still waiting from an earlier hit, which would otherwise pull the
    // colour away during the new flush.
    engine::KillTweens(skin);
    engine::Ref<Bone> self(this);
    // 0.1 s toward red, a 0.2 s hold, then 0.1 s back to the resting colour, which is read at that
    // moment so that a skin reloaded meanwhile is respected.
    TweenSpriteColor(skin, target, 0.1f).OnComplete([self] {
        if (!self || !self->sprite) return;
        TweenSpriteColor(self->sprite.get(), self->init_color_, 0.1f).SetDelay(0.2f);
    });
}

void Bone::ShowBone() {
    if (!is_home_intro) RunTally::BoneBroken(this);
    // An older run left going would hide the overlay and reset the time scale in the middle of the
    // new flash.
    if (ieshowBone_) StopSequence(ieshowBone_);
    CameraFollow* camera = CameraFollow::instance.get();
    if (!is_home_intro && camera && !camera->freeze_cam_size() && ComfortSettings::camera_motion()) {
        // Zooms to 80 percent of the starting size, for example from 5 to 4.
        camera->Zoomin(camera->init_size * 80 / 100, 0.5f, 0.5f, 0.5f);
    }
    ieshowBone_ = StartSequence(IEShowBone());
}

engine::Sequence Bone::IEShowBone() {
    engine::SpriteRenderer* overlay = bone.get();
    if (overlay) {
        engine::KillTweens(overlay);
        overlay->set_enabled(true);
        overlay->set_color(engine::Color::Clear());
        // Without the flash (a comfort setting) the bone shows as a faint tint, same timing.
        TweenSpriteColor(overlay, ComfortSettings::bone_flash() ? engine::Color::White() : soft_flash_color,
                         0.2f);
    }
    co_await engine::WaitSeconds(0.5f);
    if (bone) TweenSpriteColor(bone.get(), engine::Color::Clear(), 0.2f);
    co_await engine::WaitSeconds(0.1f);
    if (bone) bone->set_enabled(false);
    if (!is_home_intro) engine::Time::set_time_scale(1);
}

void Bone::Update() {
    Stickman* figure = Stickman::instance.get();
    if (figure && figure->endgame) return;
    // Drops colliders destroyed while touched. Going backwards keeps an erase from shifting
    // entries not yet visited, and the signed index lets an empty list end at once.
    for (auto i = static_cast<std::ptrdiff_t>(collisions.size()) - 1; i >= 0; --i) {
        if (!collisions[static_cast<std::size_t>(i)]) collisions.erase(collisions.begin() + i);
    }
    const float now = engine::Time::time();
    // The list is shared, so a contact of one segment restarts the wait for all of them.
    if (!collisions.empty()) balance_at = now;
    const bool free = figure && figure->impact_completed;
    if (free) {
        impact_life_time_ += engine::Time::delta_time();
        if (impact_life_time_ > 2 && (now - balance_at > 1 || is_home_intro)) {
            // Outside the intro this holds off another start, and IEBalance keeps renewing it
            // while it runs. Without a StickmanBalance the sequence ends at once and is tried
            // again after about a second.
            balance_at = now;
            StartSequence(IEBalance());
        }
    }
    // Counted on the head alone, or each segment would add the same time again.
    if (is_head_ && !is_home_intro && free) figure->air_time_score += engine::Time::delta_time();
}

engine::Sequence Bone::IEBalance() {
    engine::Ref<StickmanBalance> balance(GetComponent<StickmanBalance>());
    if (!balance) co_return;
    balance->set_enabled(true);
    const bool leg = Contains(name(), "leg");
    // Legs are held harder than the rest: in a run an init_force of 84 becomes 12 for a leg and 7
    // for another segment.
    balance->force = is_home_intro ? balance->init_force * (leg ? 0.5f : 0.25f)
                                   : balance->init_force / (leg ? 7.0f : 12.0f);
    const float rotation = rig_ ? rig_->rotation() : transform()->euler_angles().z;
    // Aims near the present angle, at most 30 degrees off, so the segment is not swung right
    // round.
    balance->targetRotation = rotation + static_cast<float>(engine::Random::Range(-30, 30));
    float remaining = 5;
    while (true) {
        // Renewed each frame, so Update sees no one-second gap until the 5 s hold has ended.
        balance_at = engine::Time::time();
        remaining -= engine::Time::delta_time();
        // A segment pressed against something lets go and takes up the hold when it is free.
        if (balance) balance->set_enabled(!touching());
        co_await engine::NextFrame{};
        if (remaining <= 0) {
            if (balance) balance->set_enabled(false);
            co_return;
        }
    }
}

void Bone::ShowDust(engine::Vec2 point) {
    engine::Ref<engine::ParticleSystem> effect;
    if (!deactive_par_impact_.empty()) {
        effect = deactive_par_impact_.front();
        deactive_par_impact_.pop_front();
        active_par_impact_.push_back(effect);
    } else if (!active_par_impact_.empty()) {
        // With no free cloud left, the one taken longest ago is reused. Moving it to the back
        // keeps the queue ordered by last use.
        effect = active_par_impact_.front();
        active_par_impact_.pop_front();
        active_par_impact_.push_back(effect);
    } else {
        return;
    }
    engine::ParticleSystem* dust = effect.get();
    if (!dust) return;
    engine::Transform* pool = nullptr;
    if (UIController* controller = UIController::instace.get()) pool = controller->pool.get();
    // Without a run container the dust still leaves the segment, so it stays where it rose.
    dust->transform()->SetParent(pool, true);
    dust->transform()->set_position(engine::Vec3(point.x, point.y, 0));
    // Showing it again restarts the burst of a dust cloud that is still in use.
    dust->game_object()->SetActive(false);
    dust->game_object()->SetActive(true);
    const auto slot = std::find_if(par_impacts.begin(), par_impacts.end(),
                                   [&](const auto& ref) { return ref.Is(dust); });
    if (slot == par_impacts.end()) return;
    const auto index = static_cast<std::size_t>(slot - par_impacts.begin());
    // Each use gets its own number. A cloud taken at 0 s and again at 3 s has count 2 when the
    // first wait ends at 4 s, so that wait does nothing and the second frees it at 7 s.
    StartSequence(IEFreeDust(effect, ++dust_uses_[index]));
}

engine::Sequence Bone::IEFreeDust(engine::Ref<engine::ParticleSystem> effect, int use) {
    co_await engine::WaitSeconds(4);
    const auto slot = std::find(par_impacts.begin(), par_impacts.end(), effect);
    if (slot == par_impacts.end()) co_return;
    // A later use of the same cloud frees it 4 s after that use instead.
    if (dust_uses_[static_cast<std::size_t>(slot - par_impacts.begin())] != use) co_return;
    if (effect) effect->game_object()->SetActive(false);
    // Leaves the in-use queue before joining the free one; a cloud in both could be handed out as
    // free while still showing.
    auto in_use = std::find(active_par_impact_.begin(), active_par_impact_.end(), effect);
    if (in_use != active_par_impact_.end()) active_par_impact_.erase(in_use);
    deactive_par_impact_.push_back(effect);
}

}  // namespace game
