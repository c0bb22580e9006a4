#pragma once

#include "engine/platform/device.h"

namespace game {

class SavedState;

/// The player's day number counted from install, as the daily-reward calendar reads it: 1 on
/// the day of install, one more for every local calendar day since. The install day is stored
/// the first time the count runs, and the count never goes down, so a clock set back (or a
/// change of time zone) can hold the number but never take a day back.
class DayCounter {
public:
    /// Store key of the install day, as a day number since 1970-01-01 of the local calendar.
    static constexpr const char* kInstallDayKey = "install_day";

    /// Brings `day_count_from_install` up to date for the local date `now` and returns it.
    /// The first call of an install stores `now`'s date as the install day (a save that
    /// already holds a day count but no install day, or one more than a thousand years away,
    /// gets the install day that count implies).
    static int Update(SavedState& state, const engine::LocalDateTime& now);

    /// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar (negative
    /// before it). Months and days outside their range roll over as in mktime.
    static int CivilDay(int year, int month, int day);
};

}  // namespace game
