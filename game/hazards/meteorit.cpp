/*
 * Takes a body from a frozen wait to its burst. Awake holds its height, the sequence begun in
 * Start releases it once the run is launched, and both collision callbacks lead to Burst. Burst
 * shows the effect, switches the object off and hands it to the pool given to Init, if there is
 * one.
 */
#include "game/hazards/meteorit.h"

#include "engine/core/asset_errors.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "game/data/tag_define.h"
#include "game/framework/pool_object.h"
#include "game/framework/run_tally.h"
#include "game/hazards/run_links.h"

namespace game {

void Meteorit::Fields(engine::FieldVisitor& v) {
    v("par", par);
}

void Meteorit::Validate(engine::AssetErrors& errors) const {
    if (!par) errors.AddField("par", "no burst effect is set");
    if (!GetComponent<engine::Rigidbody2D>()) {
        errors.AddField("rig", "a meteor needs a Rigidbody2D on its own object");
    }
}

void Meteorit::Awake() {
    rig_ = GetComponent<engine::Rigidbody2D>();
    if (rig_) rig_->set_constraints(engine::RigidbodyConstraints2D::FreezePositionY);
}

void Meteorit::Start() {
    StartSequence(IEStart());
}

engine::Sequence Meteorit::IEStart() {
    co_await engine::WaitUntil([] { return RunLinks::Started(); });
    // The height freeze goes before the speed is set, as a body frozen in y could not fall.
    if (engine::Rigidbody2D* body = rig_.get()) {
        body->set_constraints(engine::RigidbodyConstraints2D::None);
        body->set_velocity(engine::Vec2(0, -kFallSpeed));
    }
}

void Meteorit::Init(PoolObject* pool) {
    pool_ = pool;
}

void Meteorit::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Burst(collision.collider ? collision.collider->game_object() : nullptr);
}

void Meteorit::OnCollisionStay2D(const engine::Collision2D& collision) {
    Burst(collision.collider ? collision.collider->game_object() : nullptr);
}

void Meteorit::Burst(engine::GameObject* other) {
    // Enter and Stay can both report one landing; once the first burst has switched the object
    // off, this test stops a second tally and a second return to the pool.
    if (!other || !game_object()->active_self()) return;
    if (!other->CompareTag(kTagGround) && !other->CompareTag(kTagBone)) return;
    RunTally::HazardFired("meteor");
    if (engine::GameObject* effect = par.get()) {
        for (auto* particles : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            particles->Clear(false);
        }
        // An effect left under the meteor would go dark when the meteor is switched off below,
        // hence the new parent.
        effect->transform()->SetParent(RunLinks::RunContainer(), true);
        effect->transform()->set_position(transform()->position());
        // Off and on again, so a burst effect still showing from this meteor's last fall plays
        // anew.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    game_object()->SetActive(false);
    if (PoolObject* spawner = pool_.get()) spawner->ReturnPool(game_object());
}

}  // namespace game
