#pragma once

namespace game {

/// Registers the daily-reward calendar, its opener, the rating prompt and the store-page
/// table, and the reset of their process statics.
void RegisterDailyRatingComponents();

}  // namespace game
