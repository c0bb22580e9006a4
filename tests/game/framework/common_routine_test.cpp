#include <vector>

#include "game/framework/common_routine.h"
#include "tests/support/engine_test.h"

namespace {

class Owner : public engine::Component {
    ENGINE_COMPONENT(Owner)
};

class CommonRoutineTest : public testing_support::EngineTest {
protected:
    struct Trace {
        int reached_frame = -1;  // frames after the start in which the target was first reached
        int ended_frame = -1;    // frames after the start in which the sequence had ended
        std::vector<engine::Vec3> positions;
    };
    Trace RunMove(engine::Vec3 from, engine::Vec3 to, float sec) {
        engine::GameObject* mover = Make("mover");
        mover->transform()->set_position(from);
        auto* owner = Make("owner")->AddComponent<Owner>();
        Frames(1);  // so that the first step sees a real frame time
        engine::SequenceHandle handle =
            owner->StartSequence(game::CommonRoutine::Move(mover->transform(), to, sec));
        Trace trace;
        for (int frame = 0; frame <= 200 && trace.ended_frame < 0; ++frame) {
            if (frame > 0) Frames(1);
            const engine::Vec3 p = mover->transform()->position();
            trace.positions.push_back(p);
            if (trace.reached_frame < 0 && p == to) trace.reached_frame = frame;
            if (!handle.running()) trace.ended_frame = frame;
        }
        return trace;
    }
};

TEST_F(CommonRoutineTest, MoveReachesTheTargetExactlyOneFrameBeforeItEnds) {
    const engine::Vec3 from(1, 2, 0), to(4, -1, 3);
    const Trace trace = RunMove(from, to, 4.0f / 60.0f);
    // Four frames of 1/60 s: a quarter of the way at the start, the target on the third frame
    // after it (the fourth, should the fractions round below 1).
    ASSERT_GE(trace.reached_frame, 3);
    EXPECT_LE(trace.reached_frame, 4);
    EXPECT_EQ(trace.ended_frame, trace.reached_frame + 1);
    EXPECT_NEAR(trace.positions[0].x, 1.75f, 1e-4);
    for (int i = 1; i < trace.reached_frame; ++i) {
        // On the straight line, moving on every frame.
        const engine::Vec3 p = trace.positions[static_cast<std::size_t>(i)];
        EXPECT_GT(p.x, trace.positions[static_cast<std::size_t>(i - 1)].x);
        EXPECT_NEAR(p.y, 2 - (p.x - 1), 1e-4);
        EXPECT_NEAR(p.z, p.x - 1, 1e-4);
    }
}

TEST_F(CommonRoutineTest, MoveFollowsGameTime) {
    engine::Time::set_time_scale(0.5f);
    const Trace trace = RunMove(engine::Vec3(0), engine::Vec3(2, 0, 0), 4.0f / 60.0f);
    ASSERT_GE(trace.reached_frame, 7);
    EXPECT_LE(trace.reached_frame, 8);
    EXPECT_EQ(trace.ended_frame, trace.reached_frame + 1);
}

TEST_F(CommonRoutineTest, MoveWithNoDurationJumpsAtOnce) {
    const Trace trace = RunMove(engine::Vec3(0), engine::Vec3(5, 5, 0), 0.0f);
    EXPECT_EQ(trace.reached_frame, 0);
    EXPECT_EQ(trace.ended_frame, 1);
}

TEST_F(CommonRoutineTest, MoveEndsWhenTheObjectIsDestroyed) {
    engine::GameObject* mover = Make("mover");
    auto* owner = Make("owner")->AddComponent<Owner>();
    Frames(1);
    engine::SequenceHandle handle = owner->StartSequence(
        game::CommonRoutine::Move(mover->transform(), engine::Vec3(10, 0, 0), 1.0f));
    Frames(2);
    ASSERT_TRUE(handle.running());
    engine::Destroy(mover);
    Frames(2);
    EXPECT_FALSE(handle.running());
}

}  // namespace
