#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/engine/ui/ui_pixels.h"

namespace {

using engine::Input;
using engine::Vec2;
using ui_testing::CountLit;

// A 400 x 300 scroll view in the middle of a 1920 x 1080 screen (x 760..1160, y 390..690),
// holding ten 100-unit rows: 1000 units of content.
class ScrollRectTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        Device(1920, 1080);
        engine::GameObject* canvas = MakeCanvas();
        view_ = MakeBox("view", canvas, {0, 0}, {400, 300});
        engine::GameObject* content =
            MakeRect("content", view_, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
        column->child_control_width = true;
        column->fit_to_content = true;
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* row = MakeBox("row" + std::to_string(i), content, {0, 0}, {0, 100});
            row->AddComponent<engine::Image>();
            auto* button = row->AddComponent<engine::Button>();
            button->on_click.AddListener([this, i] { clicked_.push_back(i); });
        }
        scroll_ = view_->AddComponent<engine::ScrollRect>();
        scroll_->content = content->GetComponent<engine::RectTransform>();
        content_ = content->GetComponent<engine::RectTransform>();
        Frames(1);
    }
    float ContentY() { return content_->anchored_position().y; }
    /// Drags from `from` by `by` screen pixels in `steps` frames, then releases.
    void Drag(Vec2 from, Vec2 by, int steps = 5) {
        Input::InjectPointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(from + by * (static_cast<float>(i) / steps));
            Frames(1);
        }
        Input::InjectPointerUp(from + by);
        Frames(1);
    }

    engine::GameObject* view_ = nullptr;
    engine::ScrollRect* scroll_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    std::vector<int> clicked_;
};

TEST_F(ScrollRectTest, ClipsItsContentToTheViewport) {
    EXPECT_NE(view_->GetComponent<engine::RectMask2D>(), nullptr);
    DrawUi();
    EXPECT_EQ(CountLit(*ui().device(), 760, 390, 400, 300), 400 * 300);
    EXPECT_EQ(CountLit(*ui().device(), 0, 0, 1920, 1080), 400 * 300)
        << "rows below the view are cut off";
    // A row hidden below the viewport cannot be pressed either.
    EXPECT_NE(ui().FindUiElementAt({960, 680}), nullptr);
    EXPECT_EQ(ui().FindUiElementAt({960, 750}), nullptr);
}

TEST_F(ScrollRectTest, TappingARowStillClicks) {
    Tap({960, 440});
    Tap({960, 640});
    EXPECT_EQ(clicked_, (std::vector<int>{0, 2}));
}

TEST_F(ScrollRectTest, DraggingScrollsTakesThePressFromTheButtonAndStopsAtTheEnds) {
    scroll_->inertia = false;
    Drag({960, 600}, {0, -250});
    EXPECT_NEAR(ContentY(), 250, 1e-3f);
    EXPECT_TRUE(clicked_.empty()) << "a drag is not a click";
    EXPECT_NEAR(scroll_->vertical_normalized_position(), 1 - 250.0f / 700.0f, 1e-4f);
    // Row 2 started at y 590 (its top); it has moved up 250 px.
    EXPECT_NEAR(ui().ScreenRectOf(content_->transform()->GetChild(2)->game_object())->y, 340,
                1e-3f);

    // Past the bottom it holds at the last row; past the top at the first.
    Drag({960, 600}, {0, -2000}, 10);
    EXPECT_NEAR(ContentY(), 700, 1e-3f);
    EXPECT_NEAR(scroll_->vertical_normalized_position(), 0, 1e-4f);
    Drag({960, 400}, {0, 3000}, 10);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
    EXPECT_NEAR(scroll_->vertical_normalized_position(), 1, 1e-4f);
    // A small wobble under the drag threshold is still a tap.
    Drag({960, 440}, {0, -5}, 2);
    EXPECT_EQ(clicked_, (std::vector<int>{0}));
}

TEST_F(ScrollRectTest, MouseWheelScrollsByItsSensitivity) {
    Input::InjectScroll({960, 540}, -1);
    Frames(1);
    EXPECT_NEAR(ContentY(), 60, 1e-3f);
    Input::InjectScroll({960, 540}, 3);
    Frames(1);
    EXPECT_NEAR(ContentY(), 0, 1e-3f) << "clamped at the top";
    Input::InjectScroll({100, 100}, -1);
    Frames(1);
    EXPECT_NEAR(ContentY(), 0, 1e-3f) << "a wheel outside the view does nothing";
}

TEST_F(ScrollRectTest, GlidesAfterAFlickAndSlowsDown) {
    Drag({960, 650}, {0, -200}, 4);
    const float released = ContentY();
    Frames(10);
    const float later = ContentY();
    EXPECT_GT(later, released + 20) << "it keeps going after the release";
    Frames(300);
    EXPECT_EQ(scroll_->velocity(), Vec2(0));
    EXPECT_LE(ContentY(), 700);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll_->set_vertical_normalized_position(0);
    EXPECT_NEAR(ContentY(), 700, 1e-3f);
    scroll_->set_vertical_normalized_position(0.5f);
    EXPECT_NEAR(ContentY(), 350, 1e-3f);
    DrawUi();
    // Rows 3 to 6 are in view now: row 3 spans 350 - 300 = 50 px above the view's top.
    EXPECT_EQ(ui().FindUiElementAt({960, 395})->name(), "row3");
    EXPECT_EQ(ui().FindUiElementAt({960, 685})->name(), "row6");
}

}  // namespace
