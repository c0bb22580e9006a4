/*
 * Runs TweenAnimation frame by frame and compares the rotation or alpha with what a linear ease
 * gives at that moment. The tweens are set up on an inactive object, and activating it lets auto
 * play begin. A tween starts at the end of its first frame, so n frames give (n - 1) / 60 seconds
 * of progress; hence the counts of 16 and 31.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tween_animation.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::TweenAnimation;
using engine::TweenKind;
using engine::Vec3;

class TweenAnimationTest : public render_test::RenderTest {
public:
    // Makes a tween that swings between 0 and 10 degrees about z, 0.5 s each way, without end. The
    // object is activated last, so that auto play finds all the settings in place.
    TweenAnimation* Wiggle(bool auto_play) {
        engine::GameObject* lock = Make("lock");
        lock->SetActive(false);
        auto* t = lock->AddComponent<TweenAnimation>();
        t->set_kind(TweenKind::LocalRotate);
        t->set_to({0, 0, 10});
        t->set_relative(true);
        t->set_duration(0.5f);
        t->set_ease(engine::Ease::Linear);
        t->set_loops(-1, engine::LoopType::Yoyo);
        t->set_auto_play(auto_play);
        lock->SetActive(true);
        return t;
    }
    // Folds angles above 180 to negative ones, so 350 reads as -10 and small turns to either side
    // of 0 compare directly.
    static float Angle(TweenAnimation* t) {
        float z = t->transform()->local_euler_angles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(TweenAnimationTest, AutoPlayRunsAnEndlessYoyo) {
    TweenAnimation* t = Wiggle(true);
    Frames(16);  // the tween starts at the end of its first frame, then 0.25 s
    EXPECT_NEAR(Angle(t), 5, 0.5);
    // 31 frames in all make 0.5 s, the far end of the swing; the 30 after them make the way back.
    Frames(15);
    EXPECT_NEAR(Angle(t), 10, 0.5);
    Frames(30);
    EXPECT_NEAR(Angle(t), 0, 0.5) << "back again";
    EXPECT_TRUE(t->is_playing());
}

TEST_F(TweenAnimationTest, PauseHoldsAndPlayResumesWhereItWas) {
    TweenAnimation* t = Wiggle(true);
    Frames(16);
    t->Pause();
    EXPECT_FALSE(t->is_playing());
    const float held = Angle(t);
    Frames(20);
    EXPECT_FLOAT_EQ(Angle(t), held);
    // The lists zero a paused lock's rotation; playing resumes the wiggle from its progress.
    t->transform()->set_local_euler_angles(Vec3(0));
    t->Play();
    EXPECT_TRUE(t->is_playing());
    // At 20 degrees per second two frames turn less than 1 degree. An angle above the held 5
    // therefore comes from the kept progress, not from the zeroed rotation.
    Frames(2);
    EXPECT_GT(Angle(t), held);
}

TEST_F(TweenAnimationTest, WithoutAutoPlayItWaitsForPlay) {
    TweenAnimation* t = Wiggle(false);
    Frames(20);
    EXPECT_FLOAT_EQ(Angle(t), 0);
    EXPECT_FALSE(t->is_playing());
    t->Play();
    Frames(16);
    EXPECT_NEAR(Angle(t), 5, 0.6);
}

TEST_F(TweenAnimationTest, FadeChangesTheSpriteAlphaOnly) {
    engine::GameObject* object = Make("panel");
    object->SetActive(false);
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->set_color({1, 0.5f, 0, 1});
    auto* t = object->AddComponent<TweenAnimation>();
    // No target is set, so the fade runs to alpha 0; after 31 frames it is halfway, at 0.5.
    t->set_kind(TweenKind::Fade);
    t->set_duration(1);
    t->set_ease(engine::Ease::Linear);
    object->SetActive(true);
    Frames(31);
    EXPECT_NEAR(sprite->color().a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(sprite->color().g, 0.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(sprite->color().a, 0);
    EXPECT_FALSE(t->is_playing());
    t->Play();  // ended: plays again from the start value it had
    Frames(1);
    EXPECT_TRUE(t->is_playing());
}

TEST_F(TweenAnimationTest, AbsoluteRotationTurnsTheShortWay) {
    engine::GameObject* object = Make("dial");
    object->transform()->set_local_euler_angles({0, 0, 350});
    object->SetActive(false);
    auto* t = object->AddComponent<TweenAnimation>();
    t->set_kind(TweenKind::LocalRotate);
    t->set_to({0, 0, 10});
    t->set_duration(1);
    t->set_ease(engine::Ease::Linear);
    object->SetActive(true);
    // Halfway from 350 to 10 the short way is 360, which Angle gives as 0.
    Frames(31);
    EXPECT_NEAR(Angle(t), 0, 0.5) << "through 0, not through 180";
}

}  // namespace
