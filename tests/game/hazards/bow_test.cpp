#include "game/hazards/bow.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/time/time.h"
#include "game/hazards/arrow.h"
#include "tests/game/hazards/arrow_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Arrow;
using game::Bow;

class BowTest : public hazards_test::ArrowTest {
public:
    /// A bow template whose hub is `distance` units right of the figure's root, level with it.
    Bow* BowAt(float distance, const std::string& path = "templates/hazards/bow.json") {
        const Vec3 root = figure().transform()->position();
        engine::GameObject* stand = Spawn(path);
        Bow* bow = stand->GetComponentInChildren<Bow>();
        const float hub = bow->transform()->local_position().y;
        stand->transform()->set_position(root + Vec3(distance, -hub, 0));
        return bow;
    }

    /// The arrows of the volley the bow has just placed, by slot: each active arrow is matched
    /// to the chevron slot it sits on (none when it sits on no slot).
    std::vector<Arrow*> Volley(Bow& bow) {
        std::vector<Arrow*> slots(static_cast<std::size_t>(bow.bullet_line), nullptr);
        const Vec3 muzzle = bow.shot_pos->position();
        for (Arrow* arrow : engine::FindObjectsOfType<Arrow>()) {
            const Vec3 d = arrow->transform()->position() - muzzle;
            const Vec2 in_bow(glm::dot(d, bow.transform()->right()), glm::dot(d, bow.transform()->up()));
            for (int j = 0; j < bow.bullet_line; ++j) {
                if (glm::distance(in_bow, Bow::ChevronOffset(j, bow.bullet_line, bow.line_space)) < 0.05f) {
                    slots[static_cast<std::size_t>(j)] = arrow;
                }
            }
        }
        return slots;
    }
};

struct ChevronCase {
    int bullet_line;
    // Per arrow j: its row (multiples of line_space along the bow's up axis) and how far
    // behind the middle one it sits (multiples of line_space along its right axis).
    std::vector<int> rows;
    std::vector<int> behind;
};

class ChevronTest : public BowTest, public testing::WithParamInterface<ChevronCase> {};

TEST_P(ChevronTest, AVolleyIsAChevronAroundTheMiddleArrow) {
    const ChevronCase& c = GetParam();
    LoadSandbox();
    // Up and to the left of the figure, so the bow has turned down toward it when it fires.
    Bow* bow = BowAt(-24);
    engine::Transform* stand = bow->transform()->parent();
    stand->set_position(stand->position() + Vec3(0, 6, 0));
    bow->bullet_line = c.bullet_line;
    bow->line_space = 0.8f;
    ASSERT_TRUE(FramesUntil([&] { return bow->attacking(); }, 5));
    EXPECT_LT(bow->transform()->right().y, -0.1f);

    const Vec3 muzzle = bow->shot_pos->position();
    std::vector<Vec2> placed;
    for (Arrow* arrow : engine::FindObjectsOfType<Arrow>()) {
        const Vec3 d = arrow->transform()->position() - muzzle;
        placed.emplace_back(glm::dot(d, bow->transform()->right()), glm::dot(d, bow->transform()->up()));
    }
    ASSERT_EQ(placed.size(), static_cast<std::size_t>(c.bullet_line));
    for (int j = 0; j < c.bullet_line; ++j) {
        const Vec2 want(-0.8f * static_cast<float>(c.behind[j]), 0.8f * static_cast<float>(c.rows[j]));
        EXPECT_LT(glm::distance(Bow::ChevronOffset(j, c.bullet_line, 0.8f), want), 1e-5f) << "j " << j;
        const bool found = std::any_of(placed.begin(), placed.end(),
                                       [&](Vec2 p) { return glm::distance(p, want) < 0.01f; });
        EXPECT_TRUE(found) << "no arrow at row " << c.rows[j] << ", " << c.behind[j] << " behind";
    }
}

const ChevronCase kChevronCases[] = {
    {1, {0}, {0}},
    {3, {-1, 0, 1}, {2, 0, 2}},
    {4, {-2, -1, 0, 1}, {4, 2, 0, 2}},
};
INSTANTIATE_TEST_SUITE_P(Bow, ChevronTest, testing::ValuesIn(kChevronCases),
                         [](const auto& info) { return "Lines" + std::to_string(info.param.bullet_line); });

struct AimCase {
    const char* name;
    float share_of_range;
    bool ground_in_the_way;
    bool want_aimed;
};

class BowAimTest : public BowTest, public testing::WithParamInterface<AimCase> {};

TEST_P(BowAimTest, AimsOnlyNearerThanSevenTenthsOfItsRangeAndOnlyAtASegmentInView) {
    const AimCase& c = GetParam();
    LoadSandbox();
    Bow* bow = BowAt(0);
    bow->bullet_line = 1;
    const float distance = c.share_of_range * bow->attack_range;
    bow->transform()->parent()->set_position(bow->transform()->parent()->position() + Vec3(distance, 0, 0));
    if (c.ground_in_the_way) {
        const Vec2 root = Planar(figure().transform()->position());
        Box("rock", root + Vec2(distance / 2, 0), Vec2(0.5f, 6), "ground", "ground", false);
    }
    ASSERT_TRUE(FramesUntil([&] { return bow->attacking(); }, 5));
    Arrow* arrow = Volley(*bow)[0];
    ASSERT_TRUE(arrow);
    EXPECT_EQ(static_cast<bool>(arrow->target_exactly), c.want_aimed);
    EXPECT_EQ(arrow->my_pool(), bow);
    if (!c.want_aimed) {
        EXPECT_NEAR(glm::length(arrow->rig->velocity()), bow->arrow_speed, 0.01f) << "a straight shot";
    }
}

const AimCase kAimCases[] = {
    {"NearAndInView", 0.5f, false, true},
    {"NearBehindGround", 0.5f, true, false},
    {"JustBeyondSevenTenths", 0.72f, false, false},
};
INSTANTIATE_TEST_SUITE_P(Bow, BowAimTest, testing::ValuesIn(kAimCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BowTest, TenVolleysOfFiveCycleTheFirstVolleysArrowsInTheOrderTheyCameBack) {
    LoadSandbox();
    Bow* bow = BowAt(25, "templates/hazards/bow_blunt.json");
    // The arrows fly straight past the figure into a rock behind it, vanish and come back a
    // second later, before the next volley.
    bow->bullet_count = 10;
    bow->bullet_line = 5;
    bow->line_space = 0.6f;
    bow->arrow_speed = 60;
    bow->attack_rate = 2;
    const Vec2 root = Planar(figure().transform()->position());
    Box("rock", root + Vec2(-6, 0), Vec2(1, 12), "ground", "ground", false);
    const std::size_t built = engine::FindObjectsOfType<Arrow>(true).size();
    EXPECT_EQ(built, 5u) << "the pool was filled when the bow woke";

    ASSERT_TRUE(FramesUntil([&] { return bow->attacking(); }, 5));
    const float t0 = engine::Time::time();
    std::vector<Arrow*> previous = Volley(*bow);
    for (Arrow* a : previous) ASSERT_TRUE(a);
    std::set<Arrow*> seen(previous.begin(), previous.end());
    EXPECT_EQ(seen.size(), 5u);

    for (int k = 1; k < 10; ++k) {
        // Arrows come back in the order they hit (the middle one first, the outer two last);
        // the frame each came back in orders them, arrows of one frame share a rank.
        std::vector<std::pair<Arrow*, int>> returned;
        int frame = 0;
        ASSERT_TRUE(FramesUntil(
            [&] {
                ++frame;
                for (Arrow* a : previous) {
                    const bool listed = std::any_of(returned.begin(), returned.end(),
                                                    [a](const auto& r) { return r.first == a; });
                    if (!a->game_object()->active_self() && !listed) returned.emplace_back(a, frame);
                }
                return engine::Time::time() >= t0 + 2.0f * static_cast<float>(k) - 0.001f;
            },
            200));
        ASSERT_EQ(returned.size(), 5u) << "volley " << k;
        EXPECT_EQ(returned.front().first, previous[2]) << "the middle arrow hits first";
        auto rank = [&](Arrow* a) {
            for (const auto& r : returned) {
                if (r.first == a) return r.second;
            }
            return -1;
        };
        const std::vector<Arrow*> volley = Volley(*bow);
        for (int j = 0; j < 5; ++j) {
            ASSERT_NE(rank(volley[static_cast<std::size_t>(j)]), -1) << "volley " << k << " slot " << j;
            if (j > 0) {
                EXPECT_LE(rank(volley[static_cast<std::size_t>(j - 1)]),
                          rank(volley[static_cast<std::size_t>(j)]))
                    << "volley " << k << ": slot " << j << " took an arrow that came back earlier";
            }
        }
        seen.insert(volley.begin(), volley.end());
        previous = volley;
    }
    EXPECT_EQ(seen.size(), 5u) << "every volley reused the same five arrows";
    EXPECT_EQ(engine::FindObjectsOfType<Arrow>(true).size(), built) << "the pool never grew";
    Frames(200);
    EXPECT_TRUE(bow->attacking()) << "a bow attacks once in its life";
}

}  // namespace
