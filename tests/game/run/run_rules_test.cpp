#include <string>

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/text_mesh.h"
#include "tests/game/run/run_test.h"

namespace {

/// A static box tagged `tag`, far from the figure: hits on it are rated with k = 2.
engine::Transform* StaticThing(const std::string& tag) {
    engine::GameObject* thing = engine::World::current()->CreateGameObject("thing");
    thing->set_tag(tag);
    thing->transform()->set_position(engine::Vec3(5, 40, 0));
    thing->AddComponent<engine::BoxCollider2D>();
    return thing->transform();
}

// ---- The resting rule "4 s since the last hit" ----

/// A figure floating with no gravity and no level, kept moving faster than the resting speed:
/// only the time since its last hit (or the 15 s cap) can make it rest.
class RestRuleTest : public run_test::RunTest {
public:
    void SetUp() override {
        RunTest::SetUp();
        SpawnFloatingRun();
        hud().BtnStartUp();
        figure().impact_completed = true;
        for (auto* part : figure().game_object()->GetComponentsInChildren<engine::Rigidbody2D>()) {
            part->set_velocity(engine::Vec2(2, 0));  // well above the resting 0.7 units/s
        }
    }
    bool Counting() { return figure().txt_countdown_end->game_object()->active_in_hierarchy(); }
    /// Runs real time up to `seconds` after launch (this fixture launched at 0.2 s).
    void RunUntil(double seconds) { RealSeconds(seconds + 0.2 - engine::Time::unscaled_time()); }
};

struct RestCase {
    const char* name;
    double hit_at;  // seconds after launch of a rated hit; negative: never hit
    double quiet_until;
    double counting_at;
};
// Resting needs 5 s of run first and then one second of rest before the countdown shows.
const RestCase kRestCases[] = {
    // Never hit: 4 s without a hit have long passed when the first five seconds end.
    {"NeverHitRestsOnceFiveSecondsHavePassed", -1, 5.9, 6.2},
    // A hit at 3 s: resting from 7 s, the countdown from 8 s.
    {"AHitAtThreeSecondsRestsFourSecondsLater", 3, 7.9, 8.3},
};

class RestRuleCases : public RestRuleTest, public testing::WithParamInterface<RestCase> {};

TEST_P(RestRuleCases, CountdownStartsFourSecondsAfterTheLastHit) {
    const RestCase& c = GetParam();
    if (c.hit_at >= 0) {
        RunUntil(c.hit_at);
        auto& head = *figure().head->GetComponent<game::Bone>();
        head.Collision(StaticThing("Untagged"), engine::Vec2(0));
        ASSERT_NEAR(figure().bone_impact_time, engine::Time::time(), 1e-6);
    }
    RunUntil(c.quiet_until);
    EXPECT_FALSE(Counting());
    RunUntil(c.counting_at);
    EXPECT_TRUE(Counting());
}

INSTANTIATE_TEST_SUITE_P(Table, RestRuleCases, testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Which run figure a segment's break raises ----

enum class Figure { Arm, Spine, Other };
struct PartCase {
    const char* segment;
    Figure counts_for;
};
const PartCase kPartCases[] = {
    {"head", Figure::Other},       {"body1", Figure::Spine},      {"body2", Figure::Spine},
    {"body3", Figure::Spine},      {"larm", Figure::Arm},         {"lforce_arm", Figure::Arm},
    {"rarm", Figure::Arm},         {"rforce_arm", Figure::Arm},   {"lleg1", Figure::Other},
    {"lleg2", Figure::Other},      {"lfoot", Figure::Other},      {"rleg1", Figure::Other},
    {"rleg2", Figure::Other},      {"rfoot", Figure::Other},
};

class BodyPartTest : public run_test::RunTest, public testing::WithParamInterface<PartCase> {};

TEST_P(BodyPartTest, ABreakCountsForItsOwnBodyPart) {
    const PartCase& c = GetParam();
    LoadSandbox();
    figure().impact_completed = true;
    engine::Transform* segment = nullptr;
    for (engine::Transform* s : figure().Segments()) {
        if (s->game_object()->name() == c.segment) segment = s;
    }
    ASSERT_NE(segment, nullptr) << c.segment;
    game::Bone& part = bone(segment);
    part.force_break_bone = 48;
    body(segment).set_velocity(engine::Vec2(30, 0));  // 30 × 2 = 60: breaks, below 2F

    part.Collision(StaticThing("Untagged"), engine::Vec2(0));

    ASSERT_EQ(part.last_hit(), game::Bone::HitClass::Broken);
    EXPECT_FLOAT_EQ(figure().break_bone_score, 60);
    EXPECT_FLOAT_EQ(figure().break_arm_score, c.counts_for == Figure::Arm ? 60 : 0);
    EXPECT_FLOAT_EQ(figure().break_spine_score, c.counts_for == Figure::Spine ? 60 : 0);
}

INSTANTIATE_TEST_SUITE_P(EverySegment, BodyPartTest, testing::ValuesIn(kPartCases),
                         [](const auto& info) { return std::string(info.param.segment); });

}  // namespace
