/*
 * Ties each data table type to the asset system, which must know a type before
 * engine::Assets::Load can read it; LoadLayerNames depends on this for LayerTable.
 */
#include "game/data/data_assets.h"

#include "engine/core/assets.h"
#include "game/data/achievement_data.h"
#include "game/data/hero_skin.h"
#include "game/data/layer_table.h"
#include "game/data/mission_data.h"
#include "game/data/shop_data.h"
#include "game/data/stickman_posture.h"

namespace game {

void RegisterDataAssets() {
    engine::Assets::RegisterTable<ShopData>();
    engine::Assets::RegisterTable<MissionData>();
    engine::Assets::RegisterTable<AchievementData>();
    engine::Assets::RegisterTable<HeroSkin>();
    engine::Assets::RegisterTable<StickmanPosture>();
    engine::Assets::RegisterTable<LayerTable>();
}

}  // namespace game
