/*
 * Steps coroutine sequences through engine frames to pin down when their parts run. StartSequence
 * runs the body at once up to its first wait, and the frame loop resumes it from there. It ends
 * when the body finishes, its handle is stopped, its owner is disabled or destroyed, or a wait
 * throws. Runner owns the sequences and records their progress, which the tests read after moving
 * time on with Frames or RealSeconds.
 */
#include <stdexcept>

#include "tests/support/engine_test.h"

namespace {

using engine::Sequence;
using engine::TimeKind;

class Runner : public engine::Component {
    ENGINE_COMPONENT(Runner)

public:
    std::vector<std::string> log;
    // -1 stands for not finished yet.
    float finished_at_real = -1;

    // Waits on the given clock but notes the end in unscaled time, so a test can see how far the
    // time scale stretched the wait.
    Sequence WaitThenMark(float seconds, TimeKind clock) {
        log.push_back("begin");
        co_await engine::WaitSeconds(seconds, clock);
        finished_at_real = engine::Time::unscaled_time();
        log.push_back("end");
    }
    Sequence Inner() {
        log.push_back("inner begin");
        co_await engine::NextFrame{};
        log.push_back("inner end");
    }
    Sequence Outer() {
        log.push_back("outer begin");
        co_await Inner();
        log.push_back("outer end");
    }
    // Counts once at the start and once in each later frame, so n frames give n + 1. The counter
    // belongs to the caller and has to outlive the sequence.
    Sequence Counting(int* counter) {
        for (;;) {
            ++*counter;
            co_await engine::NextFrame{};
        }
    }
};

class SequenceTest : public testing_support::EngineTest {
protected:
    Runner* runner() {
        if (!runner_) runner_ = Make("runner")->AddComponent<Runner>();
        return runner_;
    }
    Runner* runner_ = nullptr;
};

TEST_F(SequenceTest, GameTimeWaitStretchesWithTheTimeScale) {
    engine::Time::set_time_scale(0.5f);
    runner()->StartSequence(runner()->WaitThenMark(1.0f, TimeKind::Game));
    EXPECT_EQ(runner()->log, std::vector<std::string>{"begin"});  // the first step runs at once
    // One game second at half speed takes 2 real seconds: still waiting at 1.9, done by 2.1.
    RealSeconds(1.9);
    EXPECT_EQ(runner()->finished_at_real, -1);
    RealSeconds(0.2);
    EXPECT_NEAR(runner()->finished_at_real, 2.0, 1.0 / 60 + 1e-4);
}

TEST_F(SequenceTest, GameTimeWaitNeverEndsWhilePaused) {
    engine::Time::set_time_scale(0);
    runner()->StartSequence(runner()->WaitThenMark(1.0f, TimeKind::Game));
    RealSeconds(30);
    EXPECT_EQ(runner()->finished_at_real, -1);
}

TEST_F(SequenceTest, RealTimeWaitIgnoresTheTimeScale) {
    for (float scale : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(scale);
        // A fresh engine for each scale starts unscaled time at 0 again, so the end is expected at
        // 1.0 each time. The old runner went with the old engine, so the pointer is cleared before
        // runner() makes another.
        TearDown();
        SetUp();
        runner_ = nullptr;
        engine::Time::set_time_scale(scale);
        runner()->StartSequence(runner()->WaitThenMark(1.0f, TimeKind::Real));
        RealSeconds(1.0);
        EXPECT_NEAR(runner()->finished_at_real, 1.0, 1e-4);
    }
}

TEST_F(SequenceTest, DisablingOrDestroyingTheOwnerStopsIt) {
    int counter = 0;
    runner()->StartSequence(runner()->Counting(&counter));
    Frames(3);
    EXPECT_EQ(counter, 4);
    runner()->set_enabled(false);
    Frames(3);
    EXPECT_EQ(counter, 4);

    int second = 0;
    runner()->set_enabled(true);
    runner()->StartSequence(runner()->Counting(&second));
    engine::Destroy(runner()->game_object());
    Frames(3);
    EXPECT_EQ(second, 2);  // the start and the frame of the Destroy
}

TEST_F(SequenceTest, HandlesStopOneSequence) {
    int a = 0, b = 0;
    auto ha = runner()->StartSequence(runner()->Counting(&a));
    auto hb = runner()->StartSequence(runner()->Counting(&b));
    Frames(1);
    // The first has counted its start and one frame, so it stays at 2; the other goes on to 1 + 3
    // = 4.
    runner()->StopSequence(ha);
    Frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(ha.running());
    EXPECT_TRUE(hb.running());
}

TEST_F(SequenceTest, AwaitingASequenceRunsItToTheEndFirst) {
    runner()->StartSequence(runner()->Outer());
    EXPECT_EQ(runner()->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    // One frame ends Inner, and Outer goes on within that same frame.
    Frames(1);
    EXPECT_EQ(runner()->log,
              (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(SequenceTest, AThrowingWaitEndsItsSequenceNotTheFrame) {
    int waited = 0, counted = 0;
    // The pointer is passed as a parameter because the coroutine keeps its parameters, while
    // captures would die with this temporary lambda at the first suspension.
    auto waiting = runner()->StartSequence([](int* polls) -> Sequence {
        co_await engine::WaitUntil([polls]() -> bool {
            if (++*polls == 2) throw std::out_of_range("no such slot");
            return false;
        });
    }(&waited));
    runner()->StartSequence(runner()->Counting(&counted));
    engine::Log::StartCapture();
    Frames(4);
    // Four frames ran but the count stayed at 2, so the wait is not polled again after it throws.
    EXPECT_EQ(waited, 2);
    EXPECT_FALSE(waiting.running());
    EXPECT_EQ(counted, 5);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("no such slot"), std::string::npos);
}

TEST_F(SequenceTest, InactiveOwnerCannotStartOne) {
    runner()->game_object()->SetActive(false);
    // The body would log "begin" before its first wait, so an empty log shows that it was never
    // entered.
    auto handle = runner()->StartSequence(runner()->WaitThenMark(0, TimeKind::Game));
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(runner()->log.empty());
}

}  // namespace
