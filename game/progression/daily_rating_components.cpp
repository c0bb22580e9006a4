/*
 * Registers three components and one asset table with the engine, along with a reset for one
 * static value.
 */
#include "game/progression/daily_rating_components.h"

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/statics.h"
#include "game/progression/daily_reward.h"
#include "game/progression/daily_reward_opener.h"
#include "game/progression/rating_popup.h"
#include "game/progression/store_page.h"

namespace game {

void RegisterDailyRatingComponents() {
    engine::ComponentRegistry::Register<DailyReward>();
    engine::ComponentRegistry::Register<DailyRewardOpener>();
    engine::ComponentRegistry::Register<RatingPopup>();
    engine::Assets::RegisterTable<StorePage>();
    // `opened_day` outlives the opener components; back at -1, its starting value, it matches no
    // day, so the calendar can open again.
    engine::RegisterStaticReset("game.progression.daily_rating",
                                [] { DailyRewardOpener::opened_day = -1; });
}

}  // namespace game
