/*
 * Hands the component types and the saved-state resets to the engine in one call.
 */
#include "game/framework/data_components.h"

#include "engine/core/component_registry.h"
#include "game/data/saved_state.h"
#include "game/framework/move_demo.h"
#include "game/framework/pool_object.h"
#include "game/framework/wait_and_call.h"

namespace game {

void RegisterDataComponents() {
    // A further component needs its own line here before templates can name it.
    engine::ComponentRegistry::Register<PoolObject>();
    engine::ComponentRegistry::Register<WaitAndCall>();
    engine::ComponentRegistry::Register<MoveDemo>();
    SavedState::RegisterStaticResets();
}

}  // namespace game
