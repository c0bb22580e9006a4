/*
 * Exercises keyframe playback on a small object tree and the parsing of the JSON that describes
 * it. The fixture parses one set of states, builds figure, arm and hand, and puts the animator on
 * the figure. Its tests then start a state, step a set number of frames and read the transforms
 * back. The last two tests go without the fixture: one feeds broken JSON to the parser, the other
 * loads a state file through the asset system.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Animator;
using engine::AnimatorStates;
using engine::Vec3;

// Track paths are relative to the animator's object: "arm/hand" is a grandchild and "." is the
// object itself. "eject" gives neither length nor loop, and the tests expect it to end at its last
// key, 0.5 s. "wave" rises to 90 degrees at 1 s and falls back by 2 s, so its ends match when it
// loops.
constexpr const char* kStates = R"({
  "default_state": "idle",
  "states": [
    { "name": "idle", "tracks": [] },
    { "name": "wave", "loop": true, "length": 2,
      "tracks": [ { "path": "arm", "property": "rotation",
                    "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 }, { "time": 2, "value": 0 } ] } ] },
    { "name": "eject",
      "tracks": [ { "path": "arm/hand", "property": "position",
                    "keys": [ { "time": 0, "value": [0, 0] }, { "time": 0.5, "value": [2, 4] } ] },
                  { "path": ".", "property": "scale", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 2 } ] } ] }
  ]
})";

class AnimatorTest : public render_test::RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        engine::AssetErrors errors;
        auto states = AnimatorStates::Parse("anim/test.json", kStates, errors);
        // On failure this leaves SetUp early; the streamed message is evaluated only then, so
        // front() isn't called on an empty list after a good parse.
        ASSERT_NE(states, nullptr) << errors.messages().front();
        root_ = Make("figure");
        arm_ = Make("arm", root_);
        hand_ = Make("hand", arm_);
        // A z other than 0 lets the position test tell "z left alone" from "z reset to 0", because
        // the position keys hold only x and y.
        hand_->transform()->set_local_position({0, 0, -2});
        // The object stays inactive until the states are assigned, so the animator already has a
        // default state to start when it is enabled.
        root_->SetActive(false);
        animator_ = root_->AddComponent<Animator>();
        animator_->set_states(engine::AssetRef<AnimatorStates>("anim/test.json", states));
        root_->SetActive(true);
    }
    engine::GameObject *root_ = nullptr, *arm_ = nullptr, *hand_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateWhenEnabled) {
    EXPECT_EQ(animator_->current_state(), "idle");
}

TEST_F(AnimatorTest, PlayMovesAChildAlongItsKeyframesAndHoldsTheLastPose) {
    ASSERT_TRUE(animator_->Play("eject"));
    struct Step {
        int frames;
        float x, y, scale;
    };
    // Frames of 1/60 s; the state lasts 0.5 s (30 frames).
    const Step kSteps[] = {{0, 0, 0, 1}, {15, 1, 2, 1.5f}, {15, 2, 4, 2}, {30, 2, 4, 2}};
    // Frame counts add up over the steps: 0, 15, 30, 60. After 15 frames, 0.25 s, the hand is
    // halfway from (0, 0) to (2, 4), at (1, 2), with scale 1.5. The last step runs 30 frames past
    // the end and expects the final pose to stay.
    for (const Step& s : kSteps) {
        Frames(s.frames);
        const Vec3 p = hand_->transform()->local_position();
        EXPECT_NEAR(p.x, s.x, 1e-3) << "after " << s.frames;
        EXPECT_NEAR(p.y, s.y, 1e-3);
        EXPECT_NEAR(p.z, -2, 1e-6) << "[x, y] keys leave z";
        EXPECT_NEAR(root_->transform()->local_scale().x, s.scale, 1e-3);
    }
    EXPECT_FALSE(animator_->is_playing()) << "a state that does not loop ends";
    // Once it ended, the objects belong to game code (and physics) again.
    hand_->transform()->set_local_position({7, 7, 0});
    // An ended state that still wrote its pose each frame would pull the hand back to (2, 4) here.
    Frames(5);
    EXPECT_EQ(hand_->transform()->local_position(), Vec3(7, 7, 0));
}

TEST_F(AnimatorTest, ALoopingStateWrapsAround) {
    animator_->Play("wave");
    Frames(30);  // 0.5 s
    // At 0.5 s the arm is halfway between the keys 0 and 90, hence 45 degrees.
    EXPECT_NEAR(arm_->transform()->local_euler_angles().z, 45, 0.01);
    Frames(120);  // 2.5 s: half a second into the second round
    EXPECT_NEAR(arm_->transform()->local_euler_angles().z, 45, 0.01);
    EXPECT_TRUE(animator_->is_playing());
    // A looping state doesn't end by itself, but another Play replaces it at once, with no frame
    // in between.
    animator_->Play("eject");
    EXPECT_EQ(animator_->current_state(), "eject");
}

TEST_F(AnimatorTest, UnknownStateChangesNothing) {
    animator_->Play("wave");
    EXPECT_FALSE(animator_->Play("no such state"));
    EXPECT_EQ(animator_->current_state(), "wave");
}

TEST_F(AnimatorTest, AnimationRunsOnGameTime) {
    animator_->Play("wave");
    engine::Time::set_time_scale(0.5f);
    // 60 frames of 1/60 s scaled by 0.5 advance the state by 0.5 s, which gives 45 degrees again;
    // unscaled time would reach the 90 degree key.
    Frames(60);  // 1 s of real time, 0.5 s of game time
    EXPECT_NEAR(arm_->transform()->local_euler_angles().z, 45, 0.01);
}

TEST(AnimatorStatesTest, BadDataIsReportedWithFileStateAndTrack) {
    struct Case {
        const char* json;
        const char* want;
    };
    // Each "want" is a fragment of the expected message, so a case pins down only the part it
    // names. The last two numbers fail at different stages: 1e39 is a valid double but exceeds the
    // float range, so the field is rejected by name, while 1e400 overflows a double and the JSON
    // parser stops at column 39, where the number begins.
    const Case kCases[] = {
        {R"({ "states": [ { "name": "a", "tracks": [ { "path": "x", "property": "colour", "keys": [] } ] } ] })",
         "anim/bad.json: state 'a': tracks[0].property: expected \"position\", \"rotation\" or "
         "\"scale\""},
        {R"({ "states": [ { "name": "a", "tracks": [ { "property": "position", "keys": [ { "time": 0, "value": 3 } ] } ] } ] })",
         "anim/bad.json: state 'a': tracks[0].keys[0].value"},
        {R"({ "states": [ { "name": "a", "tracks": [ { "property": "scale", "keys": [ { "time": 1, "value": 1 }, { "time": 0, "value": 2 } ] } ] } ] })",
         "tracks[0].keys[1].time: keys must be in increasing time"},
        {R"({ "default_state": "b", "states": [ { "name": "a" } ] })",
         "default_state: no state is called 'b'"},
        {R"({ "states": [ { "name": "a" }, { "name": "a" } ] })", "two states have this name"},
        {R"({ "states": [ { "name": 3 } ] })", "anim/bad.json"},
        {R"({ "states": 1 })", "expected { \"states\": [ ... ] }"},
        {R"({ "states": [ )", "invalid JSON"},
        {R"({ "default_state": 5, "states": [ { "name": "a" } ] })", "anim/bad.json: unreadable state data"},
        {R"({ "states": [ { "name": "a", "speed": 1e39 } ] })", "state 'a': speed: expected a finite number"},
        {R"({ "states": [ { "name": "a", "speed": 1e400 } ] })", "invalid JSON: line 1, column 39: number overflow"},
    };
    for (const Case& c : kCases) {
        engine::AssetErrors errors;
        EXPECT_EQ(AnimatorStates::Parse("anim/bad.json", c.json, errors), nullptr) << c.json;
        // This has to stop the test, as front() below needs at least one message.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors.messages().front().find(c.want), std::string::npos)
            << errors.messages().front();
    }
}

TEST(AnimatorStatesTest, TheGalleryStatesLoadAsAnAsset) {
    engine::Assets::SetRoot("assets");
    engine::RegisterRenderComponents();
    engine::AssetErrors errors;
    auto states = engine::Assets::Load<AnimatorStates>("animations/gallery_swing.json", errors);
    ASSERT_NE(states, nullptr) << (errors.empty() ? "" : errors.messages().front());
    EXPECT_EQ(states->default_state(), "swing");
    const AnimatorStates::State* swing = states->Find("swing");
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(swing, nullptr);
    EXPECT_TRUE(swing->loop);
    EXPECT_FLOAT_EQ(swing->length, 2);
}

}  // namespace
