#include "game/hazards/vehicle_part.h"

#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

// A piece makes at most this many sparks in its life ...
constexpr std::size_t kMaxSparks = 2;
// ... at least this many seconds of game time apart.
constexpr float kSparkInterval = 1.0f;
// Debris is drawn in front of the level.
constexpr int kPieceSortingOrder = 10;
// Demo debris flies slower, so that it stays in the home screen's view.
constexpr float kDemoSlowdown = 1.5f;

}  // namespace

void VehiclePart::Inspect(engine::FieldVisitor& v) {
    v("par", par_);
    v("is_home_intro", is_home_intro_);
    v("par_at", par_at_);
    int sparks = static_cast<int>(queue_.size());
    v("spark_count", sparks);
}

void VehiclePart::Setup(bool is_home_intro, const engine::AssetRef<engine::Prefab>& par) {
    is_home_intro_ = is_home_intro;
    par_ = par;
    rig_ = GetComponent<engine::Rigidbody2D>();
    if (rig_ && is_home_intro_) {
        rig_->set_velocity(rig_->velocity() / kDemoSlowdown);
        rig_->set_angular_velocity(rig_->angular_velocity() / kDemoSlowdown);
    }
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        sprite->set_sorting_order(kPieceSortingOrder);
    }
}

void VehiclePart::OnCollisionEnter2D(const engine::Collision2D& collision) {
    const float now = engine::Time::time();
    if (now - par_at_ < kSparkInterval) return;
    par_at_ = now;
    if (queue_.size() >= kMaxSparks) return;
    UIController* controller = UIController::instace.get();
    engine::Transform* pool = controller ? controller->pool.get() : nullptr;
    engine::GameObject* spark = engine::Instantiate(par_, pool);
    if (!spark) return;
    const engine::Vec2 at = collision.contact_count() > 0 ? collision.GetContact(0).point
                                                          : engine::Vec2(transform()->position());
    spark->transform()->set_position(engine::Vec3(at.x, at.y, 0));
    queue_.push_back(spark);
}

void VehiclePart::OnBecameInvisible() {
    game_object()->SetActive(false);
}

}  // namespace game
