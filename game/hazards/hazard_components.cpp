/*
 * Makes the hazard component types known to the engine through one call, which also takes in the
 * props. The call has to come before anything that looks these types up in the registry.
 */
#include "game/hazards/hazard_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "game/hazards/arrow.h"
#include "game/hazards/bomb.h"
#include "game/hazards/bomb_reactive_force.h"
#include "game/hazards/bow.h"
#include "game/hazards/camera_shake.h"
#include "game/hazards/meteorit.h"
#include "game/hazards/meteorit_control.h"
#include "game/hazards/missing_home.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/hazards/vehicle_part.h"
#include "game/hazards/wall_arrow.h"

namespace game {

void RegisterHazardComponents() {
    using engine::ComponentRegistry;
    RegisterPropComponents();
    ComponentRegistry::Register<Vehicle>();
    ComponentRegistry::Register<VehiclePart>();
    ComponentRegistry::Register<StickVehicle>();
    ComponentRegistry::Register<Arrow>();
    ComponentRegistry::Register<Bow>();
    ComponentRegistry::Register<WallArrow>();
    ComponentRegistry::Register<BombReactiveForce>();
    ComponentRegistry::Register<Bomb>();
    ComponentRegistry::Register<MissingHome>();
    ComponentRegistry::Register<MeteoritControl>();
    ComponentRegistry::Register<Meteorit>();
    ComponentRegistry::Register<CameraShake>();
    // The pairing is a static reference that the bombs and the home demo look up, so it would
    // outlive a reset of the engine's statics unless it is emptied here. The lambda is only stored
    // now and runs at the reset.
    engine::RegisterStaticReset("game.hazards", [] { StickVehicle::instance.reset(); });
}

}  // namespace game
