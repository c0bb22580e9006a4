/*
 * Seats a figure on a vehicle, carries out the gas, brake and eject buttons, and turns a crash of
 * either partner into the break-up of both. The crash is polled: the vehicle, the rider or the
 * brake button raises `impacted`, and Update picks the flag up when it next runs, slows time,
 * moves both partners out and gives each an impact point. `completed` is a one-way latch shared by
 * the two endings, crash and eject, so whichever comes first shuts out Update's crash handling.
 * IEStart must have seated the rider before any of this makes sense.
 */
#include "game/hazards/stick_vehicle.h"

#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/event.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/animator.h"
#include "game/hazards/vehicle.h"
#include "game/run/ingame_popup.h"
#include "game/run/sound_control.h"
#include "game/run/stickman.h"
#include "game/run/time_scale_control.h"
#include "game/screens/ui_controller.h"

namespace game {

namespace {

// Only the home demo acts after this wait; in a run the first push comes from BtnGas.
constexpr float kSeatDelay = 1;
constexpr float kGasWheelSpin = 300;
constexpr float kCrashTimeScale = 0.6f;
constexpr float kDemoCrashTimeScale = 0.2f;
const engine::Vec2 kEjectDirection{1, 1};

IngamePopup* Hud() {
    UIController* controller = UIController::instace.get();
    return controller ? controller->IngamePopup.get() : nullptr;
}

// Null without a controller; callers hand the result straight to SetParent, so the object then
// lands at the scene root.
engine::Transform* RunContainer() {
    UIController* controller = UIController::instace.get();
    return controller ? controller->pool.get() : nullptr;
}

// Names the postures that do not ride, so a value added to the enum later counts as riding until
// it is listed here.
bool IsRidingPosture(stick_posture posture) {
    switch (posture) {
        case stick_posture::none:
        case stick_posture::pose1:
        case stick_posture::pose2:
        case stick_posture::pose3:
        case stick_posture::pose4:
            return false;
        default:
            return true;
    }
}

}  // namespace

void StickVehicle::Fields(engine::FieldVisitor& v) {
    v("vehicle", vehicle);
    v("stickman", stickman);
    v("gas_force_x", gas_force_x);
    v("static_stickman", static_stickman);
}

void StickVehicle::Inspect(engine::FieldVisitor& v) {
    Fields(v);
    v("is_home_intro", is_home_intro);
    v("completed", completed);
}

void StickVehicle::Actions(engine::ActionVisitor& a) {
    a("BtnGas", [this] { BtnGas(); });
    a("BtnBreak", [this] { BtnBreak(); });
    a("BtnEject", [this] { BtnEject(); });
}

void StickVehicle::Validate(engine::AssetErrors& errors) const {
    if (!vehicle) {
        errors.AddField("vehicle", "no Vehicle set");
    } else if (!vehicle->GetComponent<engine::Collider2D>()) {
        errors.AddField("vehicle", "the vehicle has no collider on its root");
    }
    if (!stickman) {
        errors.AddField("stickman", "no rider set");
    } else {
        // The posture table is checked only once the seat is known to be a riding posture, so a
        // rider gets at most one of the two messages.
        const stick_posture seat = stickman->init_posture;
        const std::string seat_name =
            engine::EnumNames<stick_posture>().NameOf(static_cast<int>(seat));
        if (!IsRidingPosture(seat)) {
            errors.AddField(
                "stickman",
                "the rider's init_posture must be a riding posture, found \"" + seat_name + "\"");
        } else if (stickman->posture && !stickman->posture->Find(seat)) {
            errors.AddField("stickman", "the posture table has no \"" + seat_name + "\"");
        }
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(gas_force_x > 0)) errors.AddField("gas_force_x", "must be above 0");
}

void StickVehicle::Awake() {
    instance = this;
}

void StickVehicle::Start() {
    StartSequence(IEStart());
}

engine::Sequence StickVehicle::IEStart() {
    Stickman* rider = stickman.get();
    Vehicle* ride = vehicle.get();
    if (rider && ride) {
        rider->stick_vehicle = this;
        rider->transform()->SetParent(ride->transform(), true);
        rider->InitStickmanByVehicle(is_home_intro, static_stickman);
        // The rider never meets any part of its own vehicle, before or after the crash:
        // wheels, body and the pieces it breaks into (they keep their colliders).
        for (engine::Collider2D* part :
             ride->game_object()->GetComponentsInChildren<engine::Collider2D>(true)) {
            rider->IgnoreCollision(part);
        }
    }
    co_await engine::WaitSeconds(kSeatDelay);
    // The ref is read again instead of using `ride`, because the vehicle may have been destroyed
    // during the wait.
    if (is_home_intro && vehicle) {
        // The vehicle reads its own copy of this flag when it brakes and breaks up, so the flag is
        // set before the first push can lead to a crash.
        vehicle->is_home_intro = true;
        vehicle->BtnStart();
        vehicle->AddVelocity(gas_force_x);
    }
}

// Each press starts a further push sequence in the vehicle, and sequences still running add up.
void StickVehicle::BtnGas() {
    Vehicle* ride = vehicle.get();
    if (!ride) return;
    ride->AddVelocity(gas_force_x);
    // The sound depends on this object's own name, not the vehicle's, and the match is
    // case-sensitive.
    if (name().find("rocket") != std::string::npos) {
        if (SoundControl* sound = SoundControl::instance.get())
            sound->PlayShot(sound->rocket, 1.0f);
    }
    ride->ActiveWheels(kGasWheelSpin);
}

// Breaks nothing by itself: it raises the vehicle's `impacted` with a made-up impact point and
// leaves the rest to Update, which then takes the same path as for a real contact.
void StickVehicle::BtnBreak() {
    if (IngamePopup* hud = Hud()) hud->StickmanVehicleImpact();
    Vehicle* ride = vehicle.get();
    Stickman* rider = stickman.get();
    if (!ride || !rider) return;
    ride->impacted = true;
    // One unit ahead of the rider along its facing.
    ride->impact_pos = rider->transform()->position() + rider->transform()->right();
}

void StickVehicle::BtnEject() {
    if (IngamePopup* hud = Hud()) hud->StickmanVehicleImpact();
    Vehicle* ride = vehicle.get();
    Stickman* rider = stickman.get();
    if (ride) ride->EjectStickman();
    if (rider) {
        if (rider->anim) rider->anim->Play("stickman_fall_eject");
        // The rider has to leave the vehicle's hierarchy before `ride->Eject()` below, which
        // switches off the simulation of every body it finds under the vehicle and would freeze
        // the rider too.
        rider->transform()->SetParent(RunContainer(), true);
        // A rider seated as a fixed picture is kinematic without colliders: it must become a
        // full ragdoll before it is thrown, or it would sail on through the ground for ever.
        rider->UnKinematic();
        rider->ActiveCollider();
        rider->Eject(kEjectDirection);
    }
    if (ride) ride->Eject();
    // A contact made just before the jump can still raise `impacted` a moment later; with this
    // set, Update ignores it.
    completed = true;
}

void StickVehicle::Update() {
    Vehicle* ride = vehicle.get();
    Stickman* rider = stickman.get();
    if (completed || !ride || !rider) return;
    if (!ride->impacted && !rider->impacted) return;
    if (is_home_intro) {
        engine::Time::set_time_scale(kDemoCrashTimeScale);
    } else if (TimeScaleControl* slow = TimeScaleControl::instance.get()) {
        slow->Set(kCrashTimeScale, false);
    }
    completed = true;
    if (!is_home_intro) {
        if (IngamePopup* hud = Hud()) hud->StickmanVehicleImpact();
    }
    if (Stickman* current = Stickman::instance.get()) current->SetNewMass();
    rider->UnKinematic();
    rider->ActiveCollider();
    // Demo partners stay beside this object under its own parent, while those of a run go to the
    // run container.
    engine::Transform* home = is_home_intro ? transform()->parent() : RunContainer();
    // The rider moves out before the break-up, which searches the vehicle's children for colliders
    // to turn into loose pieces. Both must also be out before this object is switched off at the
    // end, or they would vanish with it.
    rider->transform()->SetParent(home, true);
    ride->transform()->SetParent(home, true);
    // When both partners report a crash, the vehicle's report wins and its point serves for both.
    // Only a crash of the rider alone uses the rider's point.
    if (ride->impacted) {
        if (ride->stop_immedate) {
            ride->ImpactByStopImmediate(rider->transform());
        } else {
            ride->Impact(ride->impact_pos);
        }
        rider->ImpactByVehicle(ride->impact_pos);
    } else {
        ride->Impact(rider->impact_pos);
        rider->Impact(rider->impact_pos);
    }
    game_object()->SetActive(false);
}

}  // namespace game
