/*
 * Checks tweens over simulated time: their eases, loops, delays and clocks, and how they end when
 * they are killed, lose their target or throw. Most of the value tests go through TweenValue,
 * which ties a float of the fixture to a target object through a getter and a setter, so a test
 * can let time pass and read the float. Tests of moving objects or dying targets make their own
 * objects, since ending a target ends its tweens.
 */
#include <functional>
#include <stdexcept>

#include "tests/support/engine_test.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TimeKind;

class TweenTest : public testing_support::EngineTest {
protected:
    // The target is made on first use and then kept, so repeated calls in a test name the same
    // object. KillTweens and Destroy rely on that to reach the tweens started earlier.
    engine::GameObject* target() {
        if (!target_) target_ = Make("target");
        return target_;
    }
    engine::TweenHandle TweenValue(float end, float duration) {
        return engine::DOFloat(target(), [this] { return value; }, [this](float v) { value = v; },
                               end, duration);
    }
    float value = 0;
    engine::GameObject* target_ = nullptr;
};

TEST_F(TweenTest, EndlessYoyoReturnsToItsStartAfterTwoDurations) {
    // A loop count of -1 repeats without end. After 1.5 s the tween is halfway back; starting the
    // ease afresh from the far end would give 1 - 0.75 = 0.25 there, not 0.75.
    TweenValue(1, 1).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
    RealSeconds(1.0);
    EXPECT_NEAR(value, 1, 1e-4);
    RealSeconds(0.5);
    EXPECT_NEAR(value, 0.75, 1e-3);  // the way back plays the ease backwards: ease(0.5)
    RealSeconds(0.5);
    EXPECT_NEAR(value, 0, 1e-4);
}

TEST_F(TweenTest, RealTimeTweensRunWhilePaused) {
    engine::Time::set_time_scale(0);
    // With no clock named, a DOFloat tween runs on game time, so at scale 0 it stays at its start
    // but remains active. The second tween differs only in asking for real time.
    auto game = TweenValue(1, 1).SetEase(Ease::Linear);
    float real_value = 0;
    engine::DOFloat(target(), [&] { return real_value; }, [&](float v) { real_value = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(TimeKind::Real);
    RealSeconds(0.5);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_NEAR(real_value, 0.5, 1e-4);
    EXPECT_TRUE(game.IsActive());
}

TEST_F(TweenTest, KillingByTargetStopsOnlyThatTargetsTweens) {
    auto first = TweenValue(1, 1);
    float other = 0;
    engine::GameObject* other_target = Make("other");
    engine::DOFloat(other_target, [&] { return other; }, [&](float v) { other = v; }, 1, 1);
    RealSeconds(0.5);
    const float frozen = value;
    // The result is the number of tweens ended. Killing without completion leaves the value where
    // it was, here partway to 1, while the tween on the other target runs on to its end.
    EXPECT_EQ(engine::KillTweens(target()), 1);
    RealSeconds(1.0);
    EXPECT_FLOAT_EQ(value, frozen);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FLOAT_EQ(other, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
    auto* t = Make("mover")->transform();
    bool completed = false;
    // Losing the target counts as neither a completion nor an error: the handle goes inactive and
    // this callback stays unused.
    auto handle = engine::DOMove(t, {10, 0, 0}, 1).OnComplete([&] { completed = true; });
    RealSeconds(0.3);
    engine::Destroy(t->game_object());
    RealSeconds(1.0);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ATweenOfADeadTargetEndsSilentlyWhateverIsAskedOfIt) {
    struct DeadCase {
        const char* name;
        // The flag belongs to one pass of the loop below while the makers are built before it, so
        // its address is handed in.
        std::function<engine::TweenHandle(engine::Transform*, bool*)> make;
        std::function<void(engine::TweenHandle&, engine::Transform*)> ask;
    };
    auto move = [](engine::Transform* t, bool* completed) {
        return engine::DOMove(t, {10, 0, 0}, 1).OnComplete([completed] { *completed = true; });
    };
    auto call = [](engine::Transform* t, bool* completed) {
        return engine::DelayedCall(1, [completed] { *completed = true; }, TimeKind::Real, t);
    };
    auto kill_completing = [](engine::TweenHandle& h, engine::Transform*) { h.Kill(true); };
    // A null target must match no tween, not even one whose own target has just died, so the count
    // is 0 although a dead move is present.
    auto kill_null_target = [](engine::TweenHandle&, engine::Transform*) {
        EXPECT_EQ(engine::KillTweens(nullptr, true), 0);
    };
    const DeadCase cases[] = {
        {"a move killed with complete", move, kill_completing},
        {"a delayed call killed with complete", call, kill_completing},
        {"kill by a null target with complete", move, kill_null_target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = Make("mover")->transform();
        bool completed = false;
        auto handle = c.make(t, &completed);
        RealSeconds(0.2);
        engine::Destroy(t->game_object());
        Frames(1);  // the target dies at the end of this frame, before the tweens notice
        // The handle must already answer that it is inactive, though the tween has not had an
        // update since its target died.
        EXPECT_FALSE(handle.IsActive());
        c.ask(handle, t);
        EXPECT_FALSE(completed);
        // Together with the 0.2 s before, this passes the 1 s at which the callback was due, so a
        // late completion would be caught as well.
        RealSeconds(1.0);
        EXPECT_FALSE(completed);
    }
}

TEST_F(TweenTest, AThrowingGetterOrSetterEndsItsTweenNotTheFrame) {
    struct ThrowCase {
        const char* name;
        std::function<float()> getter;
        std::function<void(float)> setter;
    };
    // The getter that only throws spells out its return type; otherwise it would be deduced as
    // void and would not fit a function that returns float.
    const ThrowCase cases[] = {
        {"setter", [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }},
        {"getter", []() -> float { throw std::runtime_error("getter broke"); }, [](float) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        auto bad = engine::DOFloat(target(), c.getter, c.setter, 1, 1);
        // A healthy tween runs beside the broken one to show that the frame goes on: half of its
        // 0.5 s gives 0.5 on a linear ease.
        auto good = TweenValue(1, 0.5f).SetEase(Ease::Linear);
        engine::Log::StartCapture();
        RealSeconds(0.25);
        EXPECT_FALSE(bad.IsActive());
        EXPECT_NEAR(value, 0.5f, 1e-3);
        EXPECT_FALSE(engine::Log::Captured().empty());
        engine::Log::StopCapture();
        // Lets the healthy tween finish, since it writes the same value that the next case sets
        // back to 0.
        RealSeconds(0.5);
    }
}

TEST_F(TweenTest, DelaysLoopsRelativeAndSpeedBasedModes) {
    auto* t = Make("mover")->transform();
    t->set_position({1, 0, 0});
    // Relative means the end is added to the start: 1 + 2 = 3. The delay comes before the
    // duration, so x is still 1 after 0.5 s and reaches 3 at 1.5 s.
    engine::DOMove(t, {2, 0, 0}, 1).SetRelative().SetEase(Ease::Linear).SetDelay(0.5f);
    RealSeconds(0.5);
    EXPECT_NEAR(t->position().x, 1, 1e-4);
    RealSeconds(1.0);
    EXPECT_NEAR(t->position().x, 3, 1e-4);

    auto* s = Make("speedy")->transform();
    // Speed-based turns the last argument into units per second: 8 units at 4 a second take 2 s,
    // so x is 4 after the first one.
    auto speed = engine::DOMove(s, {8, 0, 0}, 4).SetSpeedBased().SetEase(Ease::Linear);
    RealSeconds(1.0);
    EXPECT_NEAR(s->position().x, 4, 1e-3);
    RealSeconds(1.0);
    EXPECT_FALSE(speed.IsActive());

    int completions = 0;
    // Three loops of 0.5 s end at 1.5 s, between the two checks. Completion is reported once for
    // the whole tween, not once a loop, and the value rests at the end of the last loop.
    TweenValue(1, 0.5f).SetLoops(3, LoopType::Restart).OnComplete([&] { ++completions; });
    RealSeconds(1.4);
    EXPECT_EQ(completions, 0);
    RealSeconds(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, DelayedCallsFollowTheirClockAndTarget) {
    engine::Time::set_time_scale(0.5f);
    int real_calls = 0, game_calls = 0, dead_calls = 0;
    // Unlike a DOFloat tween, a delayed call runs on real time unless told otherwise. At half
    // speed this one comes after 1 s, while the game-time call needs 2 s.
    engine::DelayedCall(1, [&] { ++real_calls; });
    engine::DelayedCall(1, [&] { ++game_calls; }, TimeKind::Game);
    engine::DelayedCall(1, [&] { ++dead_calls; }, TimeKind::Real, target());
    engine::Destroy(target());
    RealSeconds(1.0);
    EXPECT_EQ(real_calls, 1);
    EXPECT_EQ(game_calls, 0);
    RealSeconds(1.0);
    EXPECT_EQ(game_calls, 1);
    EXPECT_EQ(dead_calls, 0);
}

TEST_F(TweenTest, EasesMatchTheirCurves) {
    struct EaseCase {
        Ease ease;
        float t, want;
    };
    // The bounce at 0.2 lies on its first arc, 7.5625 * t * t, which gives 7.5625 * 0.04 = 0.3025.
    // The other bounce rows pin the ends of the curve, where it has to meet 0 and 1 exactly.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Default, 0.5f, 0.75f},  {Ease::OutBounce, 1.0f, 1.0f},  {Ease::InBounce, 0.0f, 0.0f},
        {Ease::OutBounce, 0.2f, 0.3025f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.want, 1e-4) << static_cast<int>(c.ease);
    }
}

}  // namespace
