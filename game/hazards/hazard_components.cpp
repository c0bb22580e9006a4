#include "game/hazards/hazard_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "game/hazards/arrow.h"
#include "game/hazards/bow.h"
#include "game/hazards/stick_vehicle.h"
#include "game/hazards/vehicle.h"
#include "game/hazards/vehicle_part.h"
#include "game/hazards/wall_arrow.h"

namespace game {

void RegisterHazardComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Vehicle>();
    ComponentRegistry::Register<VehiclePart>();
    ComponentRegistry::Register<StickVehicle>();
    ComponentRegistry::Register<Arrow>();
    ComponentRegistry::Register<Bow>();
    ComponentRegistry::Register<WallArrow>();
    engine::RegisterStaticReset("game.hazards", [] { StickVehicle::instance.reset(); });
}

}  // namespace game
