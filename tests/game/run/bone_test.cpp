/*
 * Checks how a bone segment turns a contact into a rating, and how that rating reaches the score,
 * the sounds, the bone sprite, slow motion and the dust. All tests but the last set a segment's
 * velocity and call Collision by hand, so the strength is known exactly; the last one lets the
 * physics make the contacts. A contact adds to the score only once impact_completed is true, so
 * tests that expect points set it after LoadSandbox, which brings in the figure and the screen
 * they use.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/run/run_test.h"

namespace {

using game::Bone;

/// An object for a segment to hit: static (no body) when `speed` is negative, else a body
/// moving at `speed`.
engine::GameObject* MakeOther(const std::string& tag, float speed) {
    engine::GameObject* other = engine::World::current()->CreateGameObject("other");
    other->set_tag(tag);
    other->transform()->set_position(engine::Vec3(5, 40, 0));
    other->AddComponent<engine::BoxCollider2D>();
    // Zero still makes a body, which differs from a static object: a resting body multiplies the
    // strength by 0, a missing one by 2.
    if (speed >= 0) {
        auto* body = other->AddComponent<engine::Rigidbody2D>();
        body->set_gravity_scale(0);
        body->set_velocity(engine::Vec2(0, speed));
    }
    return other;
}

// One row of the rating table. The strength is segment_speed times other_speed, or times 2 for a
// static object, and it is also the score: 24 against a static object gives 48.
struct HitCase {
    const char* name;
    float segment_speed;
    float other_speed;  // negative: a static object, k = 2
    const char* tag;
    // Broken from F up, Bruised from F / 3 up to F, Light below that; the "damage" tag gives
    // Broken even at strength 0.
    Bone::HitClass want;
    float want_score;
    // Expected for a break of at least 2F, and for a damage touch even at strength 0.
    bool want_slow_motion;
    // A break sounds bone1 below 2F, bone2 from 2F and bone3 from 5F.
    const char* want_sound;  // "bone1", "bone2", "bone3" or "hit" (a soft hit)
};

// The segment's break threshold F is set to 48 so that every strength below is exact.
constexpr float kF = 48;
// Several rows sit right on a limit to show that it is inclusive: 8 * 2 = 16 is exactly F / 3 and
// bruises, while 7.5 * 2 = 15 is Light. In MovingBodyMultiplies the velocities are at right
// angles, 8 along x and 4 along y, so 32 can only be the product of the speeds; their relative
// speed would be about 8.9.
const HitCase kHitCases[] = {
    {"ExactlyF", 24, -1, "Untagged", Bone::HitClass::Broken, kF, false, "bone1"},
    {"ExactlyThirdOfF", 8, -1, "Untagged", Bone::HitClass::Bruised, kF / 3, false, "hit"},
    {"BelowThirdOfF", 7.5f, -1, "Untagged", Bone::HitClass::Light, 15, false, "hit"},
    {"ExactlyTwiceF", 48, -1, "Untagged", Bone::HitClass::Broken, 2 * kF, true, "bone2"},
    {"ExactlyFiveTimesF", 120, -1, "Untagged", Bone::HitClass::Broken, 5 * kF, true, "bone3"},
    {"DamageTouchAtZero", 0, -1, "damage", Bone::HitClass::Broken, 0, true, "bone1"},
    {"DamageTouchAtTwiceF", 48, -1, "damage", Bone::HitClass::Broken, 2 * kF, true, "bone2"},
    {"MovingBodyMultiplies", 8, 4, "Untagged", Bone::HitClass::Bruised, 32, false, "hit"},
    {"RestingBodyScoresZero", 50, 0, "Untagged", Bone::HitClass::Light, 0, false, "hit"},
};

class HitRatingTest : public run_test::RunTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitRatingTest, RatesScoresSlowsAndSounds) {
    const HitCase& c = GetParam();
    LoadSandbox();
    // Past the first second, so the voice and soft-hit timers allow a sound.
    RealSeconds(1.5);
    // Without this flag the hit would be treated as one before the launch and score 0.
    figure().impact_completed = true;
    engine::Transform* segment = figure().body1.get();
    bone(segment).force_break_bone = kF;
    body(segment).set_velocity(engine::Vec2(c.segment_speed, 0));
    engine::GameObject* other = MakeOther(c.tag, c.other_speed);
    const float score_before = figure().get_score;

    bone(segment).Collision(other->transform(), engine::Vec2(3, 4));

    EXPECT_EQ(bone(segment).last_hit(), c.want);
    EXPECT_FLOAT_EQ(figure().get_score - score_before, c.want_score);
    // No row uses the "vehicle" tag, so both totals must agree.
    EXPECT_FLOAT_EQ(figure().get_score_wo_vehicle, figure().get_score);
    const bool broken = c.want == Bone::HitClass::Broken;
    // Only a break feeds the bone totals. body1 counts toward the spine and not the arms.
    EXPECT_FLOAT_EQ(figure().break_bone_score, broken ? c.want_score : 0);
    EXPECT_FLOAT_EQ(figure().break_spine_score, broken ? c.want_score : 0);
    EXPECT_FLOAT_EQ(figure().break_arm_score, 0);
    EXPECT_EQ(segment->GetChild(1)->GetComponent<engine::SpriteRenderer>()->enabled(), broken);
    const std::string sound = c.want_sound;
    EXPECT_EQ(PlaysOf("hit"), sound == "hit" ? 1 : 0);
    for (const char* clip : {"bone1", "bone2", "bone3"})
        EXPECT_EQ(Plays(clip), sound == clip ? 1 : 0) << clip;
    // The voice is heard once in every row, even for a light hit that scores 0.
    EXPECT_EQ(PlaysOf("ouch"), 1);
    EXPECT_EQ(Plays("slowmotion"), c.want_slow_motion ? 1 : 0);
    RealSeconds(0.25);
    if (c.want_slow_motion) {
        EXPECT_LT(engine::Time::time_scale(), 0.8f);
    } else {
        EXPECT_FLOAT_EQ(engine::Time::time_scale(), 1);
    }
    EXPECT_EQ(hud().txt_score->text,
              "Score: " + std::to_string(static_cast<int>(figure().get_score)));
}

INSTANTIATE_TEST_SUITE_P(Table, HitRatingTest, testing::ValuesIn(kHitCases),
                         [](const testing::TestParamInfo<HitCase>& info) {
                             return info.param.name;
                         });

class BoneTest : public run_test::RunTest {};

TEST_F(BoneTest, ContactBeforeLaunchScoresNothingButMarksTheCrashPoint) {
    LoadSandbox();
    engine::Transform* segment = figure().lleg2.get();
    // After a launch this hit would be worth 100 * 2 = 200, so a score of 0 cannot come from a
    // weak contact.
    body(segment).set_velocity(engine::Vec2(100, 0));
    figure().impacted = false;
    engine::GameObject* wall = MakeOther("Untagged", -1);

    bone(segment).Collision(wall->transform(), engine::Vec2(1, 1));

    EXPECT_FLOAT_EQ(figure().get_score, 0);
    EXPECT_EQ(hud().txt_score->text, "Score: 0");
    EXPECT_TRUE(figure().impacted);
    // The crash point is the position of the object that was hit, not the contact point (1, 1).
    EXPECT_EQ(figure().impact_pos, wall->transform()->position());
}

TEST_F(BoneTest, VehicleAndWindScoreButNeverBecomeCrashPoints) {
    LoadSandbox();
    figure().impact_completed = true;
    engine::Transform* segment = figure().head.get();
    body(segment).set_velocity(engine::Vec2(10, 0));
    for (const char* tag : {"vehicle", "wind"}) {
        figure().impacted = false;
        const float before = figure().get_score;
        bone(segment).Collision(MakeOther(tag, -1)->transform(), engine::Vec2(0));
        // Each tag is worth 10 * 2 = 20, measured from the score before the hit because the total
        // keeps growing.
        EXPECT_FLOAT_EQ(figure().get_score - before, 20) << tag;
        EXPECT_FALSE(figure().impacted) << tag;
    }
    figure().impacted = false;
    // Same segment and same speed: only the tag differs, and now the flag is set.
    bone(segment).Collision(MakeOther("ground", -1)->transform(), engine::Vec2(0));
    EXPECT_TRUE(figure().impacted);
}

TEST_F(BoneTest, DustRisesOnlyWhereABreakingHitMeetsTheGroundAtAPoint) {
    LoadSandbox();
    figure().impact_completed = true;
    engine::Transform* segment = figure().rfoot.get();
    Bone& foot = bone(segment);
    auto dust_shown = [&] {
        int shown = 0;
        for (const auto& effect : foot.par_impacts) shown += effect->game_object()->active_self();
        return shown;
    };
    // 20 * 2 = 40 lies between F = 30 and 2F = 60. Staying below 2F matters for the last check
    // too: it waits 4.2 real seconds for clouds that live in game time, which slow motion would
    // stretch.
    body(segment).set_velocity(engine::Vec2(20, 0));  // breaks (F = 30) without slowing time
    foot.Collision(MakeOther("ground", -1)->transform(), engine::Vec2(0));  // a trigger: no point
    EXPECT_EQ(dust_shown(), 0);
    foot.Collision(MakeOther("Untagged", -1)->transform(), engine::Vec2(3, -2));  // not ground
    EXPECT_EQ(dust_shown(), 0);
    foot.Collision(MakeOther("ground", -1)->transform(), engine::Vec2(3, -2));
    ASSERT_EQ(dust_shown(), 1);
    EXPECT_EQ(foot.par_impacts[0]->transform()->position(), engine::Vec3(3, -2, 0));
    // 7 * 2 = 14 passes F / 3 = 10 but not F, so the count stays at the one cloud already shown.
    body(segment).set_velocity(engine::Vec2(7, 0));  // bruises only: no dust
    foot.Collision(MakeOther("ground", -1)->transform(), engine::Vec2(3, -2));
    EXPECT_EQ(dust_shown(), 1);
    // Each cloud is freed 4 s of game time after its use.
    RealSeconds(4.2);
    EXPECT_EQ(dust_shown(), 0);
}

TEST_F(BoneTest, RealContactsAreRatedAndTracked) {
    LoadSandbox();
    RealSeconds(1.2);
    // A figure thrown down and forward onto the tower top skids along it.
    figure().transform()->set_position(engine::Vec3(-30, 20, 0));
    figure().UnKinematic();
    figure().SetNewMass();
    figure().impact_completed = true;
    for (auto* part : figure().game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
        part->set_velocity(engine::Vec2(50, -25));
    }
    std::size_t touching = 0;
    // Contacts come and go while the figure skids, so the largest count over 180 frames (3 s) is
    // kept; the count after the last frame alone could be 0.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        touching = std::max(touching, Bone::collisions.size());
    }
    EXPECT_GT(figure().get_score, 0);
    EXPECT_GT(figure().break_bone_score, 0);
    EXPECT_GT(Plays("bone1") + Plays("bone2") + Plays("bone3"), 0);
    EXPECT_GT(touching, 0u);
}

}  // namespace
