#pragma once

#include <string>

#include <SDL2/SDL.h>

#include "engine/core/color.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_test.h"

namespace render_test {

/// An engine test with the render system on a headless 1280 x 720 device and a main camera at
/// the origin (view size 5, so 72 pixels per world unit).
class RenderTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderComponents();
        auto device = engine::RenderDevice::CreateHeadless(1280, 720);
        ASSERT_NE(device, nullptr);
        system_ = engine().AddSystem(std::make_unique<engine::RenderSystem>(std::move(device)));
        engine::GameObject* cam = Make("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        camera_ = cam->AddComponent<engine::Camera>();
        camera_->set_background_color(engine::Color::Black());
    }

    engine::RenderSystem& system() { return *system_; }
    engine::RenderDevice& device() { return system_->device(); }
    engine::Camera& camera() { return *camera_; }

    /// Draws a frame now and reads one pixel of it.
    SDL_Color PixelAfterDraw(int x, int y) {
        system_->DrawFrame();
        return device().ReadPixel(x, y);
    }

    engine::RenderSystem* system_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

inline std::string Hex(SDL_Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

/// Channels within `tolerance` of each other (the soft edges and blending round a little).
inline bool Near(SDL_Color a, SDL_Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace render_test
