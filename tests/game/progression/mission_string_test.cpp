/*
 * Checks the sentence built for a goal from its kind, its count and whether it must be reached in
 * one run, and that a kind outside the enumeration throws.
 */
#include "game/progression/mission_string.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using game::mission_name;
using game::MissionString;

TEST(MissionString, EveryGoalKindHasItsText) {
    struct Case {
        mission_name name;
        int count;
        bool at_once;
        const char* want;
    };
    // The flag only changes the ending: the same 10 bones read "at once" when set and end in a
    // single blank when not. That blank is part of the expected text, so trimming it would break
    // the comparison.
    const Case kCases[] = {
        {mission_name::break_bone, 10, true, "Break 10 bones at once"},
        {mission_name::break_bone, 10, false, "Break 10 bones "},
        {mission_name::break_arm, 4, false, "Break 4 Arm bones "},
        {mission_name::break_spine, 2, true, "Break 2 Spine bones at once"},
        {mission_name::air_time, 30, false, "Hold In Air 30 seconds "},
        {mission_name::break_vehicle, 5, false, "Break Vehicles 5 times "},
        {mission_name::get_score, 50000, true, "Get 50000 points at once"},
        {mission_name::get_score_wo_vehicle, 9000, false, "Get 9000 points without vehicles "},
        {mission_name::flip, 3, true, "Flip 3 times at once"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(MissionString::GetContent(c.name, c.count, c.at_once), c.want);
    }
}

TEST(MissionString, AValueOutsideTheEnumerationIsAnError) {
    // The table above covers eight kinds; the value 8 lies past them and must throw rather than
    // return an empty or wrong text.
    EXPECT_THROW(MissionString::GetContent(static_cast<mission_name>(8), 1, false),
                 std::out_of_range);
}

}  // namespace
