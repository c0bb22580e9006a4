// The flying attackers and the moving props and relays, registered with the other hazards.
#include "game/hazards/hazard_components.h"

#include "engine/core/component_registry.h"
#include "game/hazards/button_collider.h"
#include "game/hazards/collision_object.h"
#include "game/hazards/door.h"
#include "game/hazards/hammer.h"
#include "game/hazards/hazard_tally.h"
#include "game/hazards/home_intro.h"
#include "game/hazards/ironman.h"
#include "game/hazards/movement.h"
#include "game/hazards/parallel_bg.h"
#include "game/hazards/saw.h"
#include "game/hazards/speedup.h"
#include "game/hazards/venom_spaceship.h"

namespace game {

// Makes one template call per component type, twelve in all, and each type's header is included
// above, so adding a prop here takes both an include and a line. The calls pass no arguments and
// use no results, so nothing in this function ties one to another. The meteor, its shower and the
// homing missile are not in this list.
void RegisterPropComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Ironman>();
    ComponentRegistry::Register<VenomSpaceship>();
    ComponentRegistry::Register<Movement>();
    ComponentRegistry::Register<Speedup>();
    ComponentRegistry::Register<Saw>();
    ComponentRegistry::Register<Hammer>();
    ComponentRegistry::Register<ParallelBG>();
    ComponentRegistry::Register<CollisionObject>();
    ComponentRegistry::Register<ButtonCollider>();
    ComponentRegistry::Register<Door>();
    ComponentRegistry::Register<HomeIntro>();
    ComponentRegistry::Register<HazardTally>();
}

}  // namespace game
