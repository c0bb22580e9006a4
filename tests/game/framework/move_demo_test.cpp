#include "game/framework/move_demo.h"

#include <algorithm>

#include "tests/support/engine_test.h"

namespace {

class MoveDemoTest : public testing_support::EngineTest {};

TEST_F(MoveDemoTest, GoesThereAndBackExactlyAndKeepsGoing) {
    engine::GameObject* disc = Make("disc");
    disc->transform()->set_position(engine::Vec3(1, 2, 0));
    // The default trip: 6 units to the right in 1 s.
    disc->AddComponent<game::MoveDemo>();

    float furthest = 1;
    int back_home_frame = -1;
    for (int frame = 1; frame <= 150; ++frame) {
        Frames(1);
        const engine::Vec3 p = disc->transform()->position();
        EXPECT_EQ(p.y, 2);
        furthest = std::max(furthest, p.x);
        if (back_home_frame < 0 && furthest == 7 && p.x == 1) back_home_frame = frame;
    }
    EXPECT_EQ(furthest, 7);
    // Two legs of 60 frames, each ending one frame after its target is reached.
    EXPECT_GE(back_home_frame, 120);
    EXPECT_LE(back_home_frame, 123);
    EXPECT_GT(disc->transform()->position().x, 1);  // on its way out again

    // Switched off and on mid-trip, it carries on between the same two ends.
    disc->SetActive(false);
    disc->SetActive(true);
    Frames(200);
    EXPECT_GE(disc->transform()->position().x, 1);
    EXPECT_LE(disc->transform()->position().x, 7);
}

}  // namespace
