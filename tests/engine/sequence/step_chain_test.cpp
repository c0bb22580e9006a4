/*
 * Checks that a chain of calls and waits runs in order on game or real time, stops with its
 * component and goes back to a shared pool. The fixture counts frames itself: Record makes a call
 * that notes its label and the current frame number, and Run raises that number before it advances
 * the engine by one frame. The tests compare the notes with the frames they expect, at 60 frames
 * to the second, and read the pool to see whether chains came back.
 */
#include "engine/sequence/step_chain.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/sequence/chain_builder.h"
#include "engine/sequence/step_chain_pool.h"
#include "tests/support/engine_test.h"

namespace {

using engine::ChainBuilder;
using engine::StepChainPool;

class Owner : public engine::Component {
    ENGINE_COMPONENT(Owner)
};

class StepChainTest : public testing_support::EngineTest {
public:
    struct Mark {
        std::string label;
        int frame;
    };

    Owner* MakeOwner() { return Make("owner")->AddComponent<Owner>(); }
    // The frame number is read when the call runs, not when it is built, so a call can be queued
    // long before its turn. The label is copied into the closure.
    std::function<void()> Record(std::string label) {
        return [this, label] { marks.push_back({label, frame}); };
    }
    /// Runs `seconds` of real time a frame at a time, numbering the frames from 1.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.1 s gives 6 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            ++frame;
            Frames(1);
        }
    }

    /// Chains handed out and not back yet.
    std::size_t InUse() const { return pool.size() - pool.idle(); }

    std::vector<Mark> marks;
    int frame = 0;
    StepChainPool& pool = StepChainPool::shared();
};

TEST_F(StepChainTest, StepsRunInOrderOnTheirClock) {
    struct Case {
        const char* name;
        float time_scale;
        bool real_time;
        // Frames (of 1/60 s) after the start at which "b" and "c" run; -1: not within 5 s.
        int b_frame, c_frame;
    };
    // At full speed the wait of 1 s ends at frame 60 and the further 0.5 s at frame 90. At half
    // speed a game second takes 120 frames, hence 120 and 180. At scale 0 the game clock stands
    // still, so b and c do not come within the 300 frames run.
    const Case kCases[] = {
        {"game time", 1.0f, false, 60, 90},
        {"game time at half speed", 0.5f, false, 120, 180},
        {"game time held at time scale 0", 0.0f, false, -1, -1},
        {"real time at time scale 0", 0.0f, true, 60, 90},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        frame = 0;
        engine::Time::set_time_scale(c.time_scale);
        Owner* owner = MakeOwner();
        ChainBuilder chain(owner);
        chain.Call(Record("a"));
        if (c.real_time) {
            chain.WaitRealtime(1).Call(Record("b")).WaitRealtime(0.5f).Call(Record("c"));
        } else {
            chain.Wait(1).Call(Record("b")).Wait(0.5f).Call(Record("c"));
        }
        // The named builder lives to the end of the loop body, so the chain is started explicitly;
        // the checks below need the first call to have run.
        chain.Play();
        ASSERT_EQ(marks.size(), 1u);  // the first call at once
        EXPECT_EQ(marks[0].frame, 0);
        Run(5);
        std::vector<std::pair<std::string, int>> got;
        for (const Mark& m : marks) got.emplace_back(m.label, m.frame);
        std::vector<std::pair<std::string, int>> want = {{"a", 0}};
        if (c.b_frame >= 0) want.emplace_back("b", c.b_frame);
        if (c.c_frame >= 0) want.emplace_back("c", c.c_frame);
        EXPECT_EQ(got, want);
        engine::Destroy(owner->game_object());
        Frames(1);
    }
}

TEST_F(StepChainTest, AFrameStepWaitsExactlyOneFrame) {
    Owner* owner = MakeOwner();
    // There is no call to Play: the chain starts when the temporary builder ends with the
    // statement. One frame wait puts b at frame 1, and two more in a row put c at frame 3.
    ChainBuilder(owner).Call(Record("a")).WaitFrame().Call(Record("b")).WaitFrame().WaitFrame().Call(
        Record("c"));
    Run(0.1);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[1].frame, 1);
    EXPECT_EQ(marks[2].frame, 3);
}

TEST_F(StepChainTest, EndingTheComponentMidChainStopsItAndReturnsTheChain) {
    struct Case {
        const char* name;
        void (*end)(Owner*);
    };
    const Case kCases[] = {
        {"destroyed", [](Owner* o) { engine::Destroy(o->game_object()); }},
        {"deactivated", [](Owner* o) { o->game_object()->SetActive(false); }},
        {"disabled", [](Owner* o) { o->set_enabled(false); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        Owner* owner = MakeOwner();
        ChainBuilder(owner).Call(Record("a")).Wait(1).Call(Record("b"));
        EXPECT_EQ(InUse(), 1u);
        Run(0.5);
        c.end(owner);
        // A destruction is carried out at the end of the frame; the runner lets go in the next.
        Frames(2);
        EXPECT_EQ(InUse(), 0u);
        // Runs well past the moment b was due, so a chain that was only held up would show as a
        // second mark.
        Run(2);
        EXPECT_EQ(marks.size(), 1u);
        // Lambdas without captures convert to plain function pointers, which can be compared. The
        // first case has already destroyed its owner, so the pointer must not be used again; the
        // other two leave it alive.
        if (c.end != kCases[0].end) engine::Destroy(owner->game_object());
    }
}

TEST_F(StepChainTest, ACallThatEndsItsOwnComponentRunsNoLaterCall) {
    // No wait separates the two calls, so the state of the owner has to be looked at again after a
    // call returns, not just once per frame.
    Owner* owner = MakeOwner();
    ChainBuilder(owner)
        .Call([owner] { owner->game_object()->SetActive(false); })
        .Call(Record("after"));
    Run(0.5);
    EXPECT_TRUE(marks.empty());
}

TEST_F(StepChainTest, ThePoolStopsGrowingAfterTheFirstUse) {
    // Two chains at once on two components, again and again, finished, stopped or refused.
    Owner* first = MakeOwner();
    Owner* second = MakeOwner();
    // A round has one chain that finishes after a wait, one stopped before its wait ends and one
    // that finishes at once. The 12 frames run at the end cover the wait of 0.1 s, which is 6
    // frames.
    auto round = [&] {
        ChainBuilder(first).Call(Record("x")).Wait(0.1f).Call(Record("y"));
        engine::SequenceHandle handle = ChainBuilder(second).Wait(0.1f).Call(Record("z")).Play();
        handle.Stop();
        ChainBuilder(second).Call(Record("at once"));
        Run(0.2);
    };
    round();
    // The pool is shared and may hold chains from earlier tests, so its size is measured after one
    // round and not compared with a fixed number.
    const std::size_t size = pool.size();
    EXPECT_EQ(pool.idle(), size);
    marks.clear();
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(pool.size(), size);
    EXPECT_EQ(pool.idle(), size);
    EXPECT_EQ(marks.size(), 20u * 3);  // x, y and "at once"; the stopped z never ran

    // An owner that cannot run sequences gets nothing started and keeps nothing.
    first->game_object()->SetActive(false);
    EXPECT_FALSE(ChainBuilder(first).Call(Record("never")).Play().running());
    EXPECT_EQ(pool.idle(), size);
    marks.clear();
    Run(0.5);
    EXPECT_TRUE(marks.empty());
}

}  // namespace
