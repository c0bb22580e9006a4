#include "game/framework/data_components.h"

#include "engine/core/component_registry.h"
#include "game/data/saved_state.h"
#include "game/framework/pool_object.h"

namespace game {

void RegisterDataComponents() {
    engine::ComponentRegistry::Register<PoolObject>();
    SavedState::RegisterStaticResets();
}

}  // namespace game
