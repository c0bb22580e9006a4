/*
 * Drives the engine on a manual clock and checks how real time turns into frames, game time and
 * fixed steps. A counter component records the calls the loop makes on it, and the tests compare
 * the counts with the time they let pass: updates follow real time at 60 frames to the second,
 * while fixed steps of 0.02 s follow scaled game time. Pauses, long stalls, the reset of static
 * state and seeded random numbers are tested too.
 */
#include "engine/core/statics.h"
#include "tests/support/engine_test.h"

namespace {

class StepCounter : public engine::Component {
    ENGINE_COMPONENT(StepCounter)

public:
    int fixed = 0;
    int frames = 0;
    float fixed_dt_seen = 0;
    void FixedUpdate() override {
        ++fixed;
        // Within a fixed step delta_time() is expected to give the length of the step, 0.02 s, not
        // that of the frame.
        fixed_dt_seen = engine::Time::delta_time();
    }
    void Update() override { ++frames; }
};

class FrameLoopTest : public testing_support::EngineTest {};

TEST_F(FrameLoopTest, FixedStepsFollowGameTime) {
    struct StepCase {
        float scale;
        double seconds;
        int want_steps;
    };
    // The steps are scale times seconds divided by 0.02: half speed for 1 s gives 0.5 / 0.02 = 25,
    // and double speed for 0.5 s gives 50.
    const StepCase cases[] = {{1, 1.0, 50}, {0.5f, 1.0, 25}, {0, 5.0, 0}, {2, 0.5, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // A fresh engine for each case keeps a part of a step left over from the last one from
        // shifting the count.
        TearDown();
        SetUp();
        auto* counter = Make("c")->AddComponent<StepCounter>();
        engine::Time::set_time_scale(c.scale);
        RealSeconds(c.seconds);
        EXPECT_EQ(counter->fixed, c.want_steps);
        EXPECT_EQ(counter->frames, static_cast<int>(c.seconds * 60 + 0.5));
        // With no step run the field still holds its initial 0, so there is no length to compare.
        if (c.want_steps) {
            EXPECT_FLOAT_EQ(counter->fixed_dt_seen, 0.02f);
        }
    }
}

TEST_F(FrameLoopTest, APauseHoldsGameTimeOverEveryChangeOfTheScale) {
    auto* counter = Make("c")->AddComponent<StepCounter>();
    engine::Time::set_time_scale(0.6f);
    engine::Time::set_paused(true);
    EXPECT_EQ(engine::Time::time_scale(), 0);
    const float before = engine::Time::time();
    RealSeconds(0.5);
    engine::Time::set_time_scale(1);  // an ease or a flash setting the scale while paused
    RealSeconds(0.5);
    EXPECT_EQ(engine::Time::time_scale(), 0);
    EXPECT_EQ(engine::Time::time(), before);
    EXPECT_EQ(counter->fixed, 0);
    // The scale asked for during the pause is kept apart from the one in effect: time_scale()
    // stays 0 while this already gives the new 1.
    EXPECT_EQ(engine::Time::unpaused_time_scale(), 1);
    // Ending the pause brings back the scale set last.
    engine::Time::set_paused(false);
    EXPECT_EQ(engine::Time::time_scale(), 1);
    RealSeconds(1);
    // One second gives 50 steps, so the second spent paused is not caught up afterwards.
    EXPECT_EQ(counter->fixed, 50);
    engine::ResetStatics();
    EXPECT_FALSE(engine::Time::paused());
}

TEST_F(FrameLoopTest, ALongStallIsCutToAThirdOfASecond) {
    Frames(1);
    // The clock jumps by 5 s, yet the frame counts as 1/3 s. With the ordinary frame before it,
    // game time comes to 1/60 + 1/3, about 0.35 s.
    engine().manual_clock()->Advance(5.0);
    engine().Frame();
    EXPECT_NEAR(engine::Time::unscaled_delta_time(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(engine::Time::time(), 1.0 / 60 + 1.0 / 3.0, 1e-5);
}

TEST_F(FrameLoopTest, ResettingStaticsPutsTheClocksAndTheDefaultEaseBack) {
    engine::Time::set_time_scale(0.25f);
    engine::SetDefaultEase(engine::Ease::Linear);
    RealSeconds(1.0);
    engine_.reset();
    engine::ResetStatics();
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
    EXPECT_EQ(engine::Time::frame_count(), 0);
    EXPECT_EQ(engine::Time::unscaled_time(), 0.0f);
    // The middle of the curve tells the eases apart: the default gives 1 - 0.5 * 0.5 = 0.75, where
    // the Linear set above would give 0.5.
    EXPECT_FLOAT_EQ(engine::Evaluate(engine::Ease::Default, 0.5f), 0.75f);
    // The engine was dropped above, so the fixture is set up again before the test ends.
    SetUp();
}

TEST_F(FrameLoopTest, RandomIsSeededAndInRange) {
    engine::Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(-30, 30));
    engine::Random::Seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(-30, 30), first[static_cast<std::size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, -30);
        // Whole-number ranges leave out the upper bound, while the float range below may reach it.
        // Equal bounds give that bound back.
        EXPECT_LT(v, 30);
    }
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const float f = engine::Random::Range(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
        EXPECT_LE(glm::length(engine::Random::InsideUnitCircle()), 1.0f);
    }
}

}  // namespace
