/*
 * Registers this folder's component types with the engine and adds the spin wheel's process-wide
 * timestamp to the static reset.
 */
#include "game/progression/progression_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "game/progression/achievement_popup.h"
#include "game/progression/arrow_spin.h"
#include "game/progression/mission_ingame_popup.h"
#include "game/progression/mission_item.h"
#include "game/progression/mission_popup.h"
#include "game/progression/spin_popup.h"

namespace game {

void RegisterProgressionComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MissionItem>();
    ComponentRegistry::Register<MissionPopup>();
    ComponentRegistry::Register<AchievementPopup>();
    ComponentRegistry::Register<MissionIngamePopup>();
    ComponentRegistry::Register<SpinPopup>();
    ComponentRegistry::Register<ArrowSpin>();
    // The timestamp is static and outlives each popup; at 0 the free spin wait is measured from
    // the start of the realtime clock.
    engine::RegisterStaticReset("game.progression", [] { SpinPopup::get_free_spin_at = 0; });
}

}  // namespace game
