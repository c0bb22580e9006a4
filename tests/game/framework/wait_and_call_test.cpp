/*
 * Checks the timing of a component that logs "1", "2" and "end" one second apart, by capturing the
 * log and reading it just before and just after each step is due.
 */
#include "game/framework/wait_and_call.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sequence/step_chain_pool.h"
#include "tests/support/engine_test.h"

namespace {

class WaitAndCallTest : public testing_support::EngineTest {
public:
    std::vector<std::string> Logged() {
        std::vector<std::string> texts;
        for (const auto& line : engine::Log::Captured()) texts.push_back(line.text);
        return texts;
    }
};

TEST_F(WaitAndCallTest, LogsOneTwoEndAtZeroOneAndTwoSeconds) {
    using Lines = std::vector<std::string>;
    engine::Log::StartCapture();
    Make("demo")->AddComponent<game::WaitAndCall>();
    Frames(1);  // Start runs in the first frame
    EXPECT_EQ(Logged(), Lines{"1"});
    // The waits add up to 0.98, 1.02, 1.96 and 2.00 seconds after the first frame.
    RealSeconds(0.98);
    EXPECT_EQ(Logged(), Lines{"1"});
    RealSeconds(0.04);
    EXPECT_EQ(Logged(), (Lines{"1", "2"}));
    RealSeconds(0.94);
    EXPECT_EQ(Logged(), (Lines{"1", "2"}));
    RealSeconds(0.04);
    EXPECT_EQ(Logged(), (Lines{"1", "2", "end"}));
    RealSeconds(2);
    EXPECT_EQ(Logged().size(), 3u);
    // Equal counts mean that the finished chain went back to the shared pool.
    EXPECT_EQ(engine::StepChainPool::shared().idle(), engine::StepChainPool::shared().size());
}

}  // namespace
