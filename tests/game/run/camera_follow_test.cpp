/*
 * Checks the camera's zooms and its search for the player against a bare camera of size 10, so
 * that expected sizes are easy to work out. The tests start a zoom, let real time pass and read
 * the orthographic size at chosen moments of the way in, the hold and the way back. One test loads
 * the sandbox instead and uses the camera found there.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/run/camera_follow.h"
#include "tests/game/run/run_test.h"

namespace {

using game::CameraFollow;

class CameraFollowTest : public run_test::RunTest {
public:
    void SetUp() override {
        RunTest::SetUp();
        engine::GameObject* object = engine().world().CreateDetached("Main Camera");
        object->set_tag("MainCamera");
        camera = object->AddComponent<engine::Camera>();
        // Set before CameraFollow is added and placed in the scene, because init_size must come
        // out as 10 and percent zooms are taken from it.
        camera->set_orthographic_size(10);
        follow = object->AddComponent<CameraFollow>();
        engine().world().PlaceInScene(object);
        Frames(2);
    }
    float Size() const { return camera->orthographic_size(); }
    engine::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, TakesTheViewSizeAtCreation) {
    EXPECT_FLOAT_EQ(follow->init_size, 10);
}

TEST_F(CameraFollowTest, ASecondBreakRestartsTheZoomAndItReturnsOneAndAHalfSecondsLater) {
    follow->Zoomin(8, 0.5f, 0.5f, 0.5f);
    RealSeconds(0.3);
    const float mid = Size();
    EXPECT_LT(mid, 10);
    EXPECT_GT(mid, 8);
    follow->Zoomin(8, 0.5f, 0.5f, 0.5f);  // the second break, 0.3 s later
    Frames(2);
    EXPECT_LT(Size(), mid);  // carries on from where it was, toward 8
    RealSeconds(0.5);
    EXPECT_NEAR(Size(), 8, 0.01f);
    // Held until 1 s after the second break, then back over 0.5 s.
    RealSeconds(0.4);
    EXPECT_NEAR(Size(), 8, 0.01f);
    // This is about 1.38 s after the second break, inside the way back that runs from 1.0 s to 1.5
    // s.
    RealSeconds(0.45);
    EXPECT_GT(Size(), 8.05f);
    EXPECT_LT(Size(), 10);
    RealSeconds(0.15);
    EXPECT_FLOAT_EQ(Size(), 10);
}

TEST_F(CameraFollowTest, ZoomsTakeRealTimeInSlowMotion) {
    engine::Time::set_time_scale(0.2f);
    follow->ZoominPercent(80);
    // Only 0.2 s of game time passes here, too little for a 0.5 s zoom that ran on the scaled
    // clock.
    RealSeconds(1.0);
    EXPECT_NEAR(Size(), 8, 0.01f);
    RealSeconds(0.6);
    EXPECT_FLOAT_EQ(Size(), 10);
}

TEST_F(CameraFollowTest, AZoneZoomOutFreezesBreakZoomsForSevenSeconds) {
    follow->ZoomOutByObject();
    EXPECT_TRUE(follow->freeze_cam_size());
    RealSeconds(0.6);
    EXPECT_NEAR(Size(), 20, 0.01f);
    // A break and a second zone during the freeze change nothing.
    follow->ZoominPercent(80);
    // This second zone comes 0.6 s after the first. If it restarted the freeze, the freeze would
    // last until 7.6 s and the check at 7.1 s would fail.
    follow->ZoomOutByObject();
    RealSeconds(3);
    EXPECT_NEAR(Size(), 20, 0.01f);
    RealSeconds(3.3);  // 6.9 s since the zone
    EXPECT_TRUE(follow->freeze_cam_size());
    RealSeconds(0.2);  // 7.1 s
    EXPECT_FALSE(follow->freeze_cam_size());
    follow->ZoominPercent(80);  // replaces the zone zoom from where the view is
    RealSeconds(0.55);
    // 80 percent refers to init_size, giving 8, and not to the zoomed-out view of 20, which would
    // give 16.
    EXPECT_NEAR(Size(), 8, 0.01f);
}

TEST_F(CameraFollowTest, BreaksOfTheFigureZoomToEightyPercent) {
    LoadSandbox();
    // The sandbox brings its own camera: use that one.
    CameraFollow& sandbox = *CameraFollow::instance;
    const float normal = sandbox.init_size;
    game::Bone& head = bone(figure().head.get());
    head.ShowBone();
    RealSeconds(0.55);
    EXPECT_NEAR(engine::Camera::main()->orthographic_size(), normal * 0.8f, 0.01f);
}

TEST_F(CameraFollowTest, FollowsThePlayerFoundATenthOfASecondAfterStart) {
    engine::GameObject* player = engine().world().CreateGameObject("player");
    player->set_tag("Player");
    player->transform()->set_position(engine::Vec3(30, 12, 0));
    follow->FindTarget();
    RealSeconds(0.05);
    EXPECT_EQ(follow->target(), nullptr);
    RealSeconds(0.1);
    EXPECT_EQ(follow->target(), player->transform());
    RealSeconds(3);
    const engine::Vec3 at = follow->transform()->position();
    EXPECT_NEAR(at.x, 30, 0.05f);
    EXPECT_NEAR(at.y, 12, 0.05f);
}

}  // namespace
