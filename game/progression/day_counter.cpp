#include "game/progression/day_counter.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/engine.h"
#include "game/data/saved_state.h"

namespace game {

namespace {

// A thousand years: beyond it an install day is damage, not a clock set wrong.
constexpr long long kPlausibleDays = 366LL * 1000;

}  // namespace

int DayCounter::CivilDay(int year, int month, int day) {
    // Normalise the month first, so that a month of 13 is January of the next year.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (month <= 0) {
        month += 12;
        --year;
    }
    // Days from civil: a year that starts in March puts the leap day at its end.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    const int shifted_month = month > 2 ? month - 3 : month + 9;
    const int day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

int DayCounter::Update(SavedState& state, const engine::LocalDateTime& now) {
    engine::KeyValueStore& store = engine::Engine::current()->store();
    const int today = CivilDay(now.year, now.month, now.day);
    const int stored = state.day_count_from_install();
    const int known = std::max(stored, 1);
    long long since = static_cast<long long>(today) -
                      store.GetInt(kInstallDayKey, std::numeric_limits<int>::min()) + 1;
    // No install day yet, or one no clock could explain (a damaged save): take the day the
    // stored count implies, so the count carries on from where it was.
    if (!store.HasKey(kInstallDayKey) || std::abs(since) > kPlausibleDays) {
        store.SetInt(kInstallDayKey, today - (known - 1));
        since = known;
    }
    const int count = static_cast<int>(std::max<long long>(since, known));
    if (count != stored) state.set_day_count_from_install(count);
    return count;
}

}  // namespace game
