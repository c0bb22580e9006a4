#pragma once

namespace game {

/// Registers the components of game/data and game/framework (PoolObject) with
/// engine::ComponentRegistry, so templates can name them, and the resets of their statics
/// (the saved progress records) with engine::RegisterStaticReset. Called once at start-up,
/// before any template loads; calling it again is harmless.
void RegisterDataComponents();

}  // namespace game
