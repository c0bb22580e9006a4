#include "engine/render/parallax_layer.h"

#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Vec2;

class ParallaxLayerTest : public render_test::RenderTest {};

TEST_F(ParallaxLayerTest, ALayerFollowsTheCameraByItsFactor) {
    struct FollowCase {
        Vec2 factor;
        Vec2 offset;
        Vec2 camera;
        Vec2 want;
    };
    const FollowCase cases[] = {
        {.factor = {1, 1}, .offset = {0, 0}, .camera = {40, -12}, .want = {40, -12}},   // a sky
        {.factor = {0, 0}, .offset = {5, 3}, .camera = {40, -12}, .want = {5, 3}},      // world
        {.factor = {0.5f, 1}, .offset = {0, 7}, .camera = {40, -12}, .want = {20, -5}},  // hills
    };
    engine::GameObject* layer = Make("hills");
    auto* parallax = layer->AddComponent<engine::ParallaxLayer>();
    for (const auto& c : cases) {
        parallax->factor = c.factor;
        parallax->offset = c.offset;
        camera().transform()->set_position(engine::Vec3(c.camera, -10));
        Frames(1);
        EXPECT_NEAR(layer->transform()->position().x, c.want.x, 1e-4);
        EXPECT_NEAR(layer->transform()->position().y, c.want.y, 1e-4);
    }
}

TEST_F(ParallaxLayerTest, ATiledLayerAlwaysHasATileUnderTheCamera) {
    engine::GameObject* layer = Make("far_hills");
    auto* parallax = layer->AddComponent<engine::ParallaxLayer>();
    parallax->factor = {0.2f, 1};
    parallax->tile_width = 100;
    for (float x : {0.0f, 49.0f, 51.0f, 130.0f, 975.0f, -640.0f}) {
        camera().transform()->set_position({x, 0, -10});
        Frames(1);
        // The middle tile sits at the layer's origin: within half a tile of the camera, so the
        // tiles at -100 and +100 cover the rest of any view narrower than a tile.
        EXPECT_LE(std::abs(layer->transform()->position().x - x), 50.0f + 1e-3f) << x;
    }
}

}  // namespace
