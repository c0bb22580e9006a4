/*
 * Runs an arrow trap from physics trigger callbacks, with `is_hor` deciding which callback fires.
 * In a horizontal wall, stay events release arrows one at a time as riders sink below a threshold
 * that drops with each shot; in a vertical one, the first enter event starts a timed volley. Both
 * modes launch through Shoot, which draws on the pool filled in Awake. IEStart must measure the
 * zone first: until it has run, `top_` and `col_size_` are 0. An exit through the bottom switches
 * the collider off and ends the volley.
 */
#include "game/hazards/wall_arrow.h"

#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider_2d.h"
#include "game/data/tag_define.h"
#include "game/framework/run_tally.h"
#include "game/hazards/arrow.h"

namespace game {

namespace {

// Null counts as no rider, so the callbacks can use `other` without a check of their own after
// this one.
bool IsRider(const engine::Collider2D* other) {
    return other && (other->CompareTag(kTagBone) || other->CompareTag(kTagVehicle));
}

}  // namespace

void WallArrow::Fields(engine::FieldVisitor& v) {
    PoolObject::Fields(v);
    v("count", count);
    v("is_hor", is_hor);
    v("left", left);
    v("right", right);
    v("speed", speed);
    v("pool_size", pool_size);
}

void WallArrow::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("top", top_);
    v("col_size", col_size_);
    v("triggered", triggered_);
    v("counter", counter_);
}

void WallArrow::Validate(engine::AssetErrors& errors) const {
    PoolObject::Validate(errors);
    // `count` divides the zone's height in OnTriggerStay2D, so it also sets how far apart the
    // arrows are.
    if (count < 1) errors.AddField("count", "must be at least 1, found " + std::to_string(count));
    if (pool_size < 1) {
        errors.AddField("pool_size", "must be at least 1, found " + std::to_string(pool_size));
    }
    if (speed <= 0) errors.AddField("speed", "must be above 0");
    if (!GetComponent<engine::Collider2D>()) {
        errors.AddField("col", "the trap zone needs a collider on the wall's own object");
    }
    if (is_hor) {
        if (!left) errors.AddField("left", "a horizontal wall needs its left post");
        if (!right) errors.AddField("right", "a horizontal wall needs its right post");
    }
}

void WallArrow::Awake() {
    col_ = GetComponent<engine::Collider2D>();
    Fill(pool_size);
}

void WallArrow::Start() {
    StartSequence(IEStart());
}

engine::Sequence WallArrow::IEStart() {
    co_await engine::NextFrame();
    if (!col_) co_return;
    const engine::Vec3 size = col_->bounds().size();
    top_ = transform()->position().y + size.y / 2;
    col_size_ = size;
    engine::Log::Info("top1: {0} {1}", transform()->position().y, size.y);
}

// False before Awake has found the collider, and again once OnTriggerExit2D has disabled it.
bool WallArrow::armed() const {
    return col_ && col_->enabled();
}

void WallArrow::Shoot(engine::Vec3 at, engine::Vec2 direction, bool ignore_posts) {
    engine::GameObject* go = Get();
    // With no arrow from the pool the shot is dropped and not tallied, yet the caller has already
    // used up its turn.
    if (!go) return;
    RunTally::HazardFired("arrow_wall");
    Arrow* arrow = go->GetComponent<Arrow>();
    go->transform()->set_position(at);
    go->SetActive(true);
    if (!arrow) return;
    // The arrow starts at or inside the wall's own zone, so that collider must not count as a hit.
    arrow->IgnoreCollider(col_.get());
    if (ignore_posts) {
        for (const auto& post : {left, right}) {
            if (!post) continue;
            for (engine::Collider2D* c : post->game_object()->GetComponents<engine::Collider2D>()) {
                arrow->IgnoreCollider(c);
            }
        }
    }
    arrow->FireRaycast(this, direction, speed);
}

void WallArrow::OnTriggerEnter2D(engine::Collider2D* other) {
    if (is_hor || triggered_ || !IsRider(other)) return;
    // Set once and never cleared: a figure enters with many colliders, and each would otherwise
    // start its own volley.
    triggered_ = true;
    ieFireVerticle_ = StartSequence(IEFireVerticle(other->transform()));
}

void WallArrow::OnTriggerStay2D(engine::Collider2D* other) {
    if (!is_hor || !IsRider(other)) return;
    // With `count` 5 and a zone of height 10 centred on y 0, `top_` starts at 5. A rider below 5
    // fires the first arrow and lowers `top_` to 3, the next needs a rider below 3, and so on
    // until five are spent.
    if (counter_ >= count || !(other->transform()->position().y < top_)) return;
    ++counter_;
    top_ -= col_size_.y / static_cast<float>(count);
    engine::Log::Info("top: {0}", top_);
    const float r = engine::Random::Range(-1.0f, 1.0f);
    if (engine::Random::Range(0, 2) == 0) {
        // The start point lies `deltaX_` inside the post: a right post at x 10 gives x 8, flying
        // left.
        const float x = right ? right->position().x - deltaX_ : transform()->position().x;
        Shoot(engine::Vec3(x, top_ - 2 + r, 0), engine::Vec2(-1, 0), true);
    } else {
        const float x = left ? left->position().x + deltaX_ : transform()->position().x;
        Shoot(engine::Vec3(x, top_ - 2 + r, 0), engine::Vec2(1, 0), true);
    }
}

engine::Sequence WallArrow::IEFireVerticle(engine::Ref<engine::Transform> other) {
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 wall = transform()->position();
        engine::Vec3 at;
        // A draw of 1 picks a random spot along the bottom edge in the wall's local space; other
        // draws aim near the rider in world space.
        if (engine::Random::Range(0, 4) == 1) {
            const float x = engine::Random::Range(-col_size_.x / 2, col_size_.x / 2);
            at = transform()->TransformPoint(engine::Vec3(x, -col_size_.y / 2, 0));
        } else {
            // The rider can be destroyed between two arrows of the volley; the wall's own x then
            // stands in for it.
            const float x = (other ? other->position().x : wall.x) + engine::Random::Range(-2.0f, 2.0f);
            at = engine::Vec3(x, wall.y - col_size_.y / 2, 0);
        }
        Shoot(at, engine::Vec2(0, 1), false);
        co_await engine::WaitSeconds(kVerticalInterval);
    }
}

void WallArrow::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsRider(other) || !armed()) return;
    const float bottom = transform()->position().y - col_size_.y / 2;
    // Only a rider below the zone's bottom edge spends the trap; leaving by the top or a side
    // above that edge keeps it armed.
    if (!(other->transform()->position().y < bottom)) return;
    col_->set_enabled(false);
    StopSequence(ieFireVerticle_);
}

}  // namespace game
