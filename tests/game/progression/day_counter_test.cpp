/*
 * Checks the number of days since install, from the date arithmetic up to the value the controller
 * stores. CivilDay turns a date into a running day number, and the count is the distance from the
 * stored install day plus one, never falling when the clock goes back. Each start of the home
 * scene brings the count up to date, so the tests set the device's clock, load that scene and read
 * the result.
 */
#include "game/progression/day_counter.h"

#include <limits>

#include "game/data/scene_enum.h"
#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

namespace {

using game::DayCounter;

TEST(CivilDayTest, CountsCalendarDaysAcrossMonthsYearsAndLeapDays) {
    struct Case {
        int year, month, day;
        int want;
    };
    // Day 0 is 1 January 1970 and earlier dates are negative. Neighbouring dates must differ by
    // exactly 1, as 29 February and 1 March 2000 do with 11016 and 11017.
    const Case kCases[] = {
        {1970, 1, 1, 0},     {1969, 12, 31, -1},  {2000, 3, 1, 11017},
        {2000, 2, 29, 11016}, {2100, 3, 1, 47541}, {2100, 2, 28, 47540},  // 2100 has no 29th
        {2026, 12, 31, 20818}, {2027, 1, 1, 20819},
        {2026, 13, 1, 20819},  // a month past December rolls into the next year
        {2027, 0, 31, 20818},  // month 0 is December of the year before
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(DayCounter::CivilDay(c.year, c.month, c.day), c.want)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// The day number as the controller keeps it, one start of the home scene per step.
class DayCounterTest : public testing_support::GameTest {
public:
    int StartOn(int year, int month, int day) {
        // The clock must be set before the scene loads, because the count is worked out during
        // that start.
        device().now = engine::LocalDateTime{.year = year, .month = month, .day = day, .hour = 23};
        LoadScene(static_cast<int>(game::SceneEnum::Home));
        return game::UIController::instace->day_count_from_install();
    }
};

TEST_F(DayCounterTest, OneOnTheInstallDayThenOneMorePerCalendarDayAndNeverLess) {
    struct Step {
        int year, month, day;
        int want;
        const char* what;
    };
    // The steps build on each other through the store, so their order matters. 31 January is 32
    // days after 30 December, which gives 33.
    const Step kSteps[] = {
        {2026, 12, 30, 1, "install day"},
        {2026, 12, 30, 1, "same day again"},
        {2026, 12, 31, 2, "next day"},
        {2026, 12, 30, 2, "clock set back a day keeps the number"},
        {2025, 1, 1, 2, "clock set back a year keeps it too"},
        {2027, 1, 1, 3, "over the new year"},
        {2027, 1, 31, 33, "a month away"},
    };
    for (const Step& s : kSteps) {
        EXPECT_EQ(StartOn(s.year, s.month, s.day), s.want) << s.what;
        EXPECT_EQ(store().GetInt("day_count_from_install", -1), s.want) << s.what;
    }
    // Setting the clock back must not move the install day, or the later counts would start from
    // the wrong date.
    EXPECT_EQ(store().GetInt(DayCounter::kInstallDayKey, 0), DayCounter::CivilDay(2026, 12, 30));

    // A new process reads the same install day.
    RestartEngine();
    EXPECT_EQ(StartOn(2027, 2, 1), 34);
}

// The install day is worked out backwards from the saved count, so 5 stays 5 on the first start
// and grows by one the next day.
TEST_F(DayCounterTest, ASaveWithADayCountButNoInstallDayCarriesOn) {
    store().SetInt("day_count_from_install", 5);
    EXPECT_EQ(StartOn(2026, 6, 10), 5);
    EXPECT_EQ(StartOn(2026, 6, 11), 6);
}

TEST_F(DayCounterTest, ADamagedInstallDayIsReplacedAndTheCountCarriesOn) {
    // The extreme values would push a plain day difference out of any sensible range, and
    // subtracting the lowest int overflows. The count of 4 is kept instead, and two days later it
    // is 6.
    for (int damaged : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(damaged);
        store().SetInt("day_count_from_install", 4);
        store().SetInt(DayCounter::kInstallDayKey, damaged);
        EXPECT_EQ(StartOn(2026, 6, 10), 4);
        EXPECT_EQ(StartOn(2026, 6, 12), 6);
    }
}

}  // namespace
