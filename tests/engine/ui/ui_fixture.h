#pragma once

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_test.h"

namespace ui_testing {

/// An engine with the input and UI systems, a 1280 x 720 screen and nothing drawn unless a test
/// asks for a headless device.
class UiTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterUiComponents();
        input_ = engine().AddSystem(std::make_unique<engine::InputSystem>());
        ui_ = engine().AddSystem(std::make_unique<engine::UiSystem>());
        ui_->set_screen_size({1280, 720});
    }
    void TearDown() override {
        ui_->set_device(nullptr);
        EngineTest::TearDown();
        device_.reset();
    }

    engine::UiSystem& ui() { return *ui_; }
    engine::InputSystem& input() { return *input_; }

    /// A headless device of the given size, used by the UI system from now on.
    engine::RenderDevice& Device(int width = 1280, int height = 720) {
        device_ = engine::RenderDevice::CreateHeadless(width, height);
        ui_->set_device(device_.get());
        return *device_;
    }
    /// Draws one UI frame on the device (cleared to `clear` first).
    void DrawUi(const engine::Color& clear = engine::Color::Black()) {
        device_->set_clear_color(clear);
        device_->BeginFrame();
        ui_->Draw(*device_);
    }

    engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
        engine::GameObject* go = Make(name);
        go->AddComponent<engine::Canvas>();
        return go;
    }
    /// A UI object with its rectangle.
    engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent,
                                 engine::Vec2 anchor_min, engine::Vec2 anchor_max,
                                 engine::Vec2 pivot, engine::Vec2 anchored,
                                 engine::Vec2 size_delta) {
        engine::GameObject* go = Make(name, parent);
        auto* rt = engine::RectTransform::Of(go);
        rt->SetAnchors(anchor_min, anchor_max);
        rt->set_pivot(pivot);
        rt->set_anchored_position(anchored);
        rt->set_size_delta(size_delta);
        return go;
    }
    /// A centred UI object of `size` at `anchored` from the parent's centre.
    engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent,
                                engine::Vec2 anchored, engine::Vec2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size);
    }

    /// Press and release at a screen point, one frame each.
    void Tap(engine::Vec2 screen_point) {
        engine::Input::InjectPointerDown(screen_point);
        Frames(1);
        engine::Input::InjectPointerUp(screen_point);
        Frames(1);
    }
    engine::Vec2 CenterOf(engine::GameObject* go) { return *ui_->ScreenCenterOf(go); }

private:
    engine::InputSystem* input_ = nullptr;
    engine::UiSystem* ui_ = nullptr;
    std::unique_ptr<engine::RenderDevice> device_;
};

}  // namespace ui_testing
