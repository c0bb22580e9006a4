#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/core/prefab.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

/// The root of a vehicle: pushed forward at launch, spins its wheels with the motion, notices
/// the first hard contact with a level object (it raises `impacted`; the pairing StickVehicle
/// starts the break-up), and on command breaks into loose pieces that fly off with sparks.
class Vehicle : public engine::Component {
    ENGINE_COMPONENT(Vehicle)

public:
    bool impacted = false;
    bool stop_immedate = false;
    engine::Vec3 impact_pos{0};
    bool impact_completed = false;
    /// The spark effect handed to every loose piece.
    engine::AssetRef<engine::Prefab> par_break_part;
    /// Scale of the debris velocity in the ordinary break-up.
    float break_force = 3;
    engine::Ref<engine::GameObject> impact_par;
    engine::Ref<engine::GameObject> dead_par;
    std::vector<engine::Ref<engine::GameObject>> deactive_after_impact;
    bool is_home_intro = false;
    /// Exhaust flame of a rocket vehicle, shown while a push sequence runs; none for others.
    engine::Ref<engine::GameObject> flame;

    void Fields(engine::FieldVisitor& v) override;
    void Inspect(engine::FieldVisitor& v) override;
    void Validate(engine::AssetErrors& errors) const override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void AddVelocity(float forceX);
    void ActiveWheels(float speed);
    void AddAngularVelocity(float angular);
    void BtnStart();
    void SetImpactData(engine::Vec3 impactPos);
    void IgnoreCollision(engine::Collider2D* col);
    void Impact(engine::Vec3 attackPos);
    void ImpactByStopImmediate(engine::Transform* attackPos);
    void EjectStickman();
    void Eject();

    engine::Collider2D* col() const { return col_.get(); }
    engine::Rigidbody2D* myrig() const { return myrig_.get(); }
    bool is_launched() const { return is_launched_; }
    /// The rider has jumped off and the vehicle stands frozen (`Eject`).
    bool ejected() const { return ejected_; }

private:
    engine::Sequence IEAddVelocity(float forceX);
    // One push of the sequence: adds `amount` along the right axis and spins the wheels.
    void Push(float amount);
    // Lifts every constraint of the body after `seconds` of real time.
    void UnfreezeLater(float seconds);
    void Examine(engine::GameObject* other);
    void impactHandle(engine::Vec3 attackPos);
    void impact(engine::Vec3 attackPos, float direct);

    engine::Ref<engine::Rigidbody2D> myrig_;
    engine::Ref<engine::Collider2D> col_;
    std::vector<engine::Ref<engine::Transform>> wheels_;
    bool is_launched_ = false;
    bool ejected_ = false;
    // The push sequences started so far (finished ones are dropped each frame).
    std::vector<engine::SequenceHandle> pushes_;
};

}  // namespace game
