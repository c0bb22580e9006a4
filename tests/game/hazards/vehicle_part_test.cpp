/*
 * Exercises VehiclePart on hand-built loose pieces, without a vehicle or a crash. Piece gives an
 * object a sprite, a collider and a moving body, then runs Setup on it with the spark prefab that
 * the fixture loaded. The tests then either hand contacts straight to the part at chosen game
 * times or let the piece rattle on a real ground collider. Sparks are checked both by the part's
 * own count and by counting objects in the scene.
 */
#include "game/hazards/vehicle_part.h"

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "tests/game/hazards/vehicle_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::VehiclePart;

class VehiclePartTest : public hazards_test::VehicleTest {
public:
    void SetUp() override {
        VehicleTest::SetUp();
        engine::AssetErrors errors;
        spark_ = engine::AssetRef<engine::Prefab>(
            "templates/effects/spark.json",
            engine::Assets::Load<engine::Prefab>("templates/effects/spark.json", errors));
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on with an
        // empty spark reference.
        ASSERT_TRUE(spark_);
    }

    /// A loose piece: a 1 x 0.5 box with a body of its own and a sprite.
    VehiclePart* Piece(Vec2 at, Vec2 velocity, bool is_home_intro = false) {
        engine::GameObject* g = world().CreateGameObject("piece");
        g->transform()->set_position(Vec3(at, 0));
        g->AddComponent<engine::SpriteRenderer>();
        g->AddComponent<engine::BoxCollider2D>()->set_size(Vec2(1, 0.5f));
        auto* body = g->AddComponent<engine::Rigidbody2D>();
        body->set_velocity(velocity);
        body->set_angular_velocity(90);
        auto* part = g->AddComponent<VehiclePart>();
        // Setup comes last because it works on what the piece already has: it scales the velocity
        // and spin set above. Called before them, its slowing would be overwritten.
        part->Setup(is_home_intro, spark_);
        return part;
    }

    /// A contact as the physics layer reports it, at `point`.
    static engine::Collision2D ContactAt(Vec2 point) {
        engine::Collision2D c;
        c.contacts.push_back({.point = point, .normal = Vec2(0, 1)});
        return c;
    }

    /// Runs frames until game time reaches `t`.
    void UntilGameTime(float t) {
        while (engine::Time::time() < t) Frames(1);
    }

    int SparksInScene() {
        int n = 0;
        // Adds 1 for each object named exactly "spark", so the count relies on instances carrying
        // that name.
        for (engine::GameObject* g : world().AllObjects(false)) n += g->name() == "spark";
        return n;
    }

    engine::AssetRef<engine::Prefab> spark_;
};

TEST_F(VehiclePartTest, SetupDrawsThePieceInFrontAndSlowsDemoDebris) {
    VehiclePart* game_piece = Piece(Vec2(0, 0), Vec2(6, 3));
    // Demo debris keeps two thirds of its motion: (6, 3) becomes (4, 2) and a spin of 90 becomes
    // 60.
    VehiclePart* demo_piece = Piece(Vec2(10, 0), Vec2(6, 3), true);
    EXPECT_EQ(game_piece->GetComponent<engine::SpriteRenderer>()->sorting_order(), 10);
    EXPECT_EQ(demo_piece->GetComponent<engine::SpriteRenderer>()->sorting_order(), 10);
    auto* game_body = game_piece->GetComponent<engine::Rigidbody2D>();
    auto* demo_body = demo_piece->GetComponent<engine::Rigidbody2D>();
    EXPECT_NEAR(game_body->velocity().x, 6, 1e-4);
    EXPECT_NEAR(demo_body->velocity().x, 4, 1e-4);
    EXPECT_NEAR(demo_body->velocity().y, 2, 1e-4);
    EXPECT_NEAR(demo_body->angular_velocity(), 60, 1e-3);
}

TEST_F(VehiclePartTest, SparksComeAtMostTwiceAtLeastASecondApart) {
    VehiclePart* part = Piece(Vec2(0, 50), Vec2(0));
    struct Hit {
        float at;    // game time of the contact
        int sparks;  // spark instances afterwards
    };
    const Hit kHits[] = {
        {.at = 0.5f, .sparks = 0},  // within 1 s of the start (par_at is 0)
        {.at = 1.2f, .sparks = 1},
        {.at = 1.7f, .sparks = 1},  // too soon after the last accepted one
        {.at = 2.3f, .sparks = 2},
        {.at = 3.5f, .sparks = 2},  // two is the most a piece ever makes
        {.at = 9.0f, .sparks = 2},
    };
    // The rows share one part and one clock, so their times must rise. The contact at 2.3 s is
    // accepted 1.1 s after the one at 1.2 s, although the refused one at 1.7 s lies only 0.6 s
    // back: a refused contact does not restart the wait.
    for (const Hit& hit : kHits) {
        SCOPED_TRACE(hit.at);
        UntilGameTime(hit.at);
        part->OnCollisionEnter2D(ContactAt(Vec2(3, 4)));
        EXPECT_EQ(static_cast<int>(part->spark_count()), hit.sparks);
    }
    EXPECT_EQ(SparksInScene(), 2);
    engine::GameObject* spark = engine::GameObject::Find("spark");
    ASSERT_NE(spark, nullptr);
    // The spark stands at the contact point, not at the piece, which started at (0, 50).
    EXPECT_EQ(spark->transform()->position(), Vec3(3, 4, 0));
}

TEST_F(VehiclePartTest, RattlingPieceOnTheGroundMakesTwoSparksInItsLife) {
    engine::GameObject* ground = world().CreateGameObject("ground");
    ground->set_tag("ground");
    ground->AddComponent<engine::EdgeCollider2D>()->set_points({{50, 0}, {-50, 0}});
    // Gets past the first second of game time, in which contacts make no spark.
    RealSeconds(1.1);
    VehiclePart* part = Piece(Vec2(0, 1), Vec2(0, -20));
    // Kick it back into the air every time it settles, for six seconds.
    for (int i = 0; i < 360; ++i) {
        Frames(1);
        auto* body = part->GetComponent<engine::Rigidbody2D>();
        // Every 20th frame sets the vertical speed, by turns 15 up (i = 19, 59, ...) and 15 down
        // (i = 39, 79, ...), so contacts keep coming long after the second spark.
        if (i % 20 == 19) body->set_velocity(Vec2(0, -15 + 30.0f * (i % 40 == 19)));
    }
    EXPECT_EQ(part->spark_count(), 2u);
    EXPECT_EQ(SparksInScene(), 2);
}

TEST_F(VehiclePartTest, PieceOutOfViewIsGoneForGood) {
    VehiclePart* part = Piece(Vec2(0, 0), Vec2(0));
    part->OnBecameInvisible();
    EXPECT_FALSE(part->game_object()->active_self());
}

}  // namespace
