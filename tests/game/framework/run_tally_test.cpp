/*
 * Checks the counters kept for one run, which are static and so carry over until Reset.
 */
#include <gtest/gtest.h>

#include "game/framework/run_tally.h"

namespace {

using game::RunTally;

// Segments are told apart by address, so two local ints can stand for them.
TEST(RunTallyTest, CountsEachSegmentOnceAndForgetsTheLastRun) {
    RunTally::Reset();
    int head = 0, arm = 0;
    RunTally::BoneBroken(&head);
    RunTally::BoneBroken(&head);  // broken again: still one segment
    RunTally::BoneBroken(&arm);
    RunTally::HazardFired("bow");
    RunTally::HazardFired("bow");
    RunTally::HazardFired("bomb");
    EXPECT_EQ(RunTally::bones_broken(), 2);
    // Comparing whole maps also catches a kind that should not be there.
    EXPECT_EQ(RunTally::Fired(), (std::map<std::string, int>{{"bomb", 1}, {"bow", 2}}));

    RunTally::Reset();
    EXPECT_EQ(RunTally::bones_broken(), 0);
    EXPECT_TRUE(RunTally::Fired().empty()) << "a kind from the last run is still listed";
    RunTally::HazardFired("saw");
    EXPECT_EQ(RunTally::Fired(), (std::map<std::string, int>{{"saw", 1}}));
    RunTally::Reset();
}

}  // namespace
