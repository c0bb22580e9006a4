/*
 * Checks where layout groups place their children on screen, and how large a group becomes when it
 * fits its content. The fixture builds a canvas and a 400 x 600 group; a test adds a layout
 * component and children, sets fields and compares screen rectangles. No test here runs a frame or
 * asks for a layout, so the checks rely on ScreenRectOf answering for the settings as they stand.
 * Children are reused after fields change, so later expectations build on values left by earlier
 * steps.
 */
#include <gtest/gtest.h>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::RectF;
using engine::TextAnchor;
using engine::Vec2;

class LayoutGroupTest : public ui_testing::UiTest {
public:
    // The base SetUp creates the UI system, so it must run before ui() is used. It leaves the
    // screen at 1280 x 720; at 1920 x 1080 the canvas scale is 1 and canvas units equal pixels.
    void SetUp() override {
        UiTest::SetUp();
        ui().set_screen_size({1920, 1080});
        canvas_ = MakeCanvas();
        // 400 x 600 centred: its top-left corner is at (760, 240) on screen.
        group_ = MakeBox("group", canvas_, {0, 0}, {400, 600});
    }
    engine::GameObject* Child(const std::string& name, Vec2 size) {
        return MakeBox(name, group_, {0, 0}, size);
    }
    void ExpectRect(engine::GameObject* go, RectF want) {
        const RectF got = *ui().ScreenRectOf(go);
        EXPECT_NEAR(got.x, want.x, 0.01f) << go->name();
        EXPECT_NEAR(got.y, want.y, 0.01f) << go->name();
        EXPECT_NEAR(got.w, want.w, 0.01f) << go->name();
        EXPECT_NEAR(got.h, want.h, 0.01f) << go->name();
    }
    engine::GameObject* canvas_ = nullptr;
    engine::GameObject* group_ = nullptr;
};

// An inactive child takes neither a slot nor a spacing: c starts at 260 + 50 + 10 = 320, straight
// after a.
TEST_F(LayoutGroupTest, VerticalStacksActiveChildrenWithPaddingAndSpacing) {
    auto* v = group_->AddComponent<engine::VerticalLayoutGroup>();
    v->padding = {.left = 10, .right = 10, .top = 20, .bottom = 20};
    v->spacing = 10;
    engine::GameObject* a = Child("a", {100, 50});
    engine::GameObject* hidden = Child("hidden", {200, 60});
    engine::GameObject* c = Child("c", {150, 40});
    hidden->SetActive(false);
    ExpectRect(a, {770, 260, 100, 50});
    ExpectRect(c, {770, 320, 150, 40});

    // The block is 50 + 10 + 40 = 100 high and centred in the padded area, y 260..820, so it
    // starts at 540 - 50 = 490. Across, a child is centred by its own width: 960 - 75 = 885 for c.
    v->child_alignment = TextAnchor::MiddleCenter;
    ExpectRect(a, {910, 490, 100, 50});
    ExpectRect(c, {885, 550, 150, 40});

    v->child_alignment = TextAnchor::UpperLeft;
    v->child_control_width = true;
    v->child_control_height = true;
    // Width 380 inside the padding; height (560 - 10) shared by two.
    ExpectRect(a, {770, 260, 380, 275});
    ExpectRect(c, {770, 545, 380, 275});

    // A child shown again takes its place in the column.
    v->child_control_height = false;
    // With height control off, the children's own heights count: hidden lands at 260 + 50 + 10 =
    // 320 and c at 320 + 60 + 10 = 390. The zero widths do not show, because the group still sets
    // the width to 380.
    a->GetComponent<engine::RectTransform>()->set_size_delta({0, 50});
    c->GetComponent<engine::RectTransform>()->set_size_delta({0, 40});
    hidden->SetActive(true);
    hidden->GetComponent<engine::RectTransform>()->set_size_delta({0, 60});
    ExpectRect(hidden, {770, 320, 380, 60});
    ExpectRect(c, {770, 390, 380, 40});
}

TEST_F(LayoutGroupTest, HorizontalLinesChildrenUpAndAlignsTheBlock) {
    auto* h = group_->AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 20;
    h->child_alignment = TextAnchor::LowerRight;
    engine::GameObject* a = Child("a", {100, 50});
    engine::GameObject* b = Child("b", {80, 100});
    // Block 200 wide at the right edge (x 960..1160), each child on the bottom edge (y 840).
    ExpectRect(a, {960, 790, 100, 50});
    ExpectRect(b, {1080, 740, 80, 100});

    h->child_alignment = TextAnchor::UpperLeft;
    h->child_control_height = true;
    ExpectRect(a, {760, 240, 100, 600});
}

struct GridCase {
    const char* name;
    engine::GridLayoutGroup::Constraint constraint;
    // Passed as constraint_count; the Flexible rows carry 2 and still expect three columns.
    int count;
    engine::GridLayoutGroup::Corner corner;
    engine::GridLayoutGroup::Axis axis;
    int columns, rows;
    // In three columns filled row by row, index 4 is column 1, row 1: 760 + 110 = 870, 240 + 110 =
    // 350. In two columns it is column 0, row 2: 760, 240 + 220 = 460.
    Vec2 child4;  // top-left corner of the fifth child on screen
};

using Constraint = engine::GridLayoutGroup::Constraint;
using Corner = engine::GridLayoutGroup::Corner;
using Axis = engine::GridLayoutGroup::Axis;

// Cells 100 x 100, spacing 10: 400 units of width fit three columns.
const GridCase kGridCases[] = {
    {"flexible rows",
     Constraint::Flexible,
     2,
     Corner::UpperLeft,
     Axis::Horizontal,
     3,
     3,
     {870, 350}},
    {"two columns",
     Constraint::FixedColumnCount,
     2,
     Corner::UpperLeft,
     Axis::Horizontal,
     2,
     4,
     {760, 460}},
    {"from the upper right",
     Constraint::Flexible,
     2,
     Corner::UpperRight,
     Axis::Horizontal,
     3,
     3,
     {870, 350}},
    {"columns first",
     Constraint::FixedRowCount,
     3,
     Corner::UpperLeft,
     Axis::Vertical,
     3,
     3,
     {870, 350}},
    {"from the lower left",
     Constraint::FixedColumnCount,
     3,
     Corner::LowerLeft,
     Axis::Horizontal,
     3,
     3,
     {870, 350}},
};

TEST_F(LayoutGroupTest, GridFillsCellsByConstraintCornerAndAxis) {
    auto* grid = group_->AddComponent<engine::GridLayoutGroup>();
    grid->cell_size = {100, 100};
    grid->spacing = {10, 10};
    std::vector<engine::GameObject*> children;
    // Seven children leave the last line part-filled in these shapes, and their 30 x 30 size must
    // give way to the cell size.
    for (int i = 0; i < 7; ++i) children.push_back(Child("cell" + std::to_string(i), {30, 30}));
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.name);
        grid->constraint = c.constraint;
        grid->constraint_count = c.count;
        grid->start_corner = c.corner;
        grid->start_axis = c.axis;
        EXPECT_EQ(grid->GridShape({400, 600}, 7), std::make_pair(c.columns, c.rows));
        ExpectRect(children[4], {c.child4.x, c.child4.y, 100, 100});
    }
    // First cell: top-left, or mirrored by the corner.
    grid->constraint = Constraint::Flexible;
    grid->start_corner = Corner::UpperLeft;
    grid->start_axis = Axis::Horizontal;
    ExpectRect(children[0], {760, 240, 100, 100});
    ExpectRect(children[2], {980, 240, 100, 100});
    ExpectRect(children[6], {760, 460, 100, 100});
    // The corner mirrors cells inside the 320-wide block, not the whole group: the first cell goes
    // to 760 + 220 = 980, while the group's right edge would give 1060.
    grid->start_corner = Corner::UpperRight;
    ExpectRect(children[0], {980, 240, 100, 100});
    grid->start_corner = Corner::LowerRight;
    ExpectRect(children[0], {980, 460, 100, 100});

    // A centred block: three columns of 320 in 400 leave 40 on each side.
    grid->start_corner = Corner::UpperLeft;
    grid->child_alignment = TextAnchor::UpperCenter;
    ExpectRect(children[0], {800, 240, 100, 100});
}

TEST_F(LayoutGroupTest, FitToContentSizesTheGroupAlongItsGrowingAxis) {
    auto* rt = group_->GetComponent<engine::RectTransform>();
    // Anchor and pivot sit on the top edge, so the top stays at y 100 while fitting changes the
    // height from 600 to 250.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_anchored_position({0, -100});
    auto* v = group_->AddComponent<engine::VerticalLayoutGroup>();
    v->padding = {.top = 5, .bottom = 15};
    v->spacing = 10;
    v->fit_to_content = true;
    for (int i = 0; i < 4; ++i) Child("row" + std::to_string(i), {400, 50});
    ExpectRect(group_, {760, 100, 400, 5 + 4 * 50 + 3 * 10 + 15});

    auto* grid_parent = MakeRect("grid", canvas_, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {330, 10});
    auto* grid = grid_parent->AddComponent<engine::GridLayoutGroup>();
    // Three columns need 3 * 100 + 2 * 15 = 330, exactly the width, so this covers the limit where
    // a column just fits. The starting height of 10 becomes 280.
    grid->cell_size = {100, 80};
    grid->spacing = {15, 20};
    grid->fit_to_content = true;
    for (int i = 0; i < 7; ++i) MakeBox("c" + std::to_string(i), grid_parent, {0, 0}, {1, 1});
    // 330 wide takes three columns of 100 + 15: three rows.
    ExpectRect(grid_parent, {0, 0, 330, 3 * 80 + 2 * 20});
}

}  // namespace
