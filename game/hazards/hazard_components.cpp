#include "game/hazards/hazard_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/hazards/vehicle_part.h"

namespace game {

void RegisterHazardComponents() {
    using engine::ComponentRegistry;
    RegisterPropComponents();
    ComponentRegistry::Register<Vehicle>();
    ComponentRegistry::Register<VehiclePart>();
    ComponentRegistry::Register<StickVehicle>();
    engine::RegisterStaticReset("game.hazards", [] { StickVehicle::instance.reset(); });
}

}  // namespace game
