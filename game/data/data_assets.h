#pragma once

namespace game {

/// Registers the loaders of the game's data tables (ShopData, MissionData, AchievementData,
/// HeroSkin, StickmanPosture, LayerTable) with engine::Assets. Called once at start-up, before
/// any template or scene that refers to them loads; calling it again is harmless.
void RegisterDataAssets();

}  // namespace game
