/*
 * Walks the game through its screens at several window shapes and checks the geometry of what is
 * drawn. CheckScreen() collects the buttons a press can reach and the visible labels, then tests
 * that they stay within the window and do not overlap; CheckNumbersFit() swaps in long numbers and
 * measures the drawn text. The tests move between screens with script commands, and the waits let
 * opening and closing finish before rectangles are read. Later steps depend on the screen the
 * earlier ones left open, so their order matters.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/data/scene_enum.h"
#include "game/screens/popup.h"
#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

namespace {

struct Shape {
    int width, height;
};
// Aspect ratios from 4:3 (1.33) to very wide (2560 / 1080 = 2.37), at small and large sizes.
const Shape kShapes[] = {{800, 600}, {1024, 768}, {1280, 720}, {2340, 1080}, {2560, 1080}};

// The width and height of the intersection go negative when the rectangles are apart. Both must
// exceed the slack: spans 0 to 100 and 99 to 149 share 1 pixel, which a slack of 2 forgives.
bool Overlap(const engine::RectF& a, const engine::RectF& b, float slack) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > slack && h > slack;
}

// The slack widens the outer rectangle on all four sides, so rounding in the layout does not count
// as sticking out.
bool Inside(const engine::RectF& inner, const engine::RectF& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

// The walk starts at the parent, so an object is not its own ancestor; callers that want to
// include it compare separately.
bool IsAncestor(const engine::GameObject* maybe, const engine::GameObject* of) {
    for (const engine::Transform* t = of->transform()->parent(); t; t = t->parent()) {
        if (t->game_object() == maybe) return true;
    }
    return false;
}

/// The innermost screen (popup) an object belongs to, or null.
const game::Popup* ScreenOf(const engine::GameObject* object) {
    // Starts at the object itself, so the root of a popup belongs to its own screen.
    for (const engine::Transform* t = object->transform(); t; t = t->parent()) {
        if (const auto* popup = t->game_object()->GetComponent<game::Popup>()) return popup;
    }
    return nullptr;
}

/// The whole game at one window shape, walked through every screen of a run.
class LayoutTest : public testing_support::GameTest, public testing::WithParamInterface<Shape> {
public:
    void SetUp() override {
        // The size is set before the base SetUp() and the scene load, so the game starts in this
        // shape rather than being resized.
        screen_width = GetParam().width;
        screen_height = GetParam().height;
        GameTest::SetUp();
        LoadScene(static_cast<int>(game::SceneEnum::Home));
        RealSeconds(1.2);
    }

    engine::RectF Window() const {
        return {0, 0, static_cast<float>(screen_width), static_cast<float>(screen_height)};
    }

    /// The rectangle an object may use: its scroll view's viewport, else the window.
    engine::RectF Room(engine::GameObject* object) {
        // The nearest mask that has a screen rectangle wins; a mask without one is passed over and
        // the walk goes on upwards.
        for (engine::Transform* t = object->transform()->parent(); t; t = t->parent()) {
            if (t->GetComponent<engine::RectMask2D>()) {
                if (auto rect = engine::UiSystem::current()->ScreenRectOf(t->game_object())) return *rect;
            }
        }
        return Window();
    }

    /// Every active button and non-empty label of the UI lies inside its room, and no two
    /// buttons that can be pressed overlap.
    void CheckScreen(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + std::to_string(screen_width) + "x" +
                     std::to_string(screen_height));
        // Rectangles are read straight after this, so pending layout changes must be applied
        // first.
        engine::UiSystem::current()->UpdateLayout();
        struct Placed {
            engine::GameObject* object;
            engine::RectF rect;
        };
        std::vector<Placed> buttons;
        // Gives back the rectangle when the object is on screen and nothing otherwise, which tells
        // the loops below to skip it. It uses EXPECT because a fatal assertion needs a function
        // returning void.
        auto check_inside = [&](engine::GameObject* object) -> std::optional<engine::RectF> {
            auto rect = engine::UiSystem::current()->ScreenRectOf(object);
            if (!rect) return std::nullopt;
            const engine::RectF room = Room(object);
            // Rows scrolled out of their viewport are not on screen.
            if (!Overlap(*rect, room, 0)) return std::nullopt;
            // Inside a smaller viewport a row may be partly scrolled out, so containment is
            // enforced just where the room is as large as the window.
            if (room.w == Window().w && room.h == Window().h) {
                EXPECT_TRUE(Inside(*rect, room, 1.5f))
                    << object->name() << " at " << rect->x << "," << rect->y << " size " << rect->w
                    << "x" << rect->h;
            }
            return rect;
        };
        for (auto* button : engine::FindObjectsOfType<engine::Button>()) {
            auto rect = check_inside(button->game_object());
            // A disabled button has had its position checked by now, but it cannot be pressed and
            // so stays out of the overlap test.
            if (!rect || !button->interactable) continue;
            // Only buttons a press can reach count: a screen opened above covers the rest.
            const engine::Vec2 centre(rect->x + rect->w / 2, rect->y + rect->h / 2);
            engine::GameObject* hit = engine::UiSystem::current()->FindUiElementAt(centre);
            // The press may land on a child of the button, such as its label or icon, which still
            // counts as the button.
            if (hit && (hit == button->game_object() || IsAncestor(button->game_object(), hit))) {
                buttons.push_back({button->game_object(), *rect});
            }
        }
        std::vector<Placed> labels;
        for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
            if (text->text.empty()) continue;
            auto rect = check_inside(text->game_object());
            if (!rect) continue;
            // A label under a screen opened above is covered, not overlapped.
            const engine::Vec2 centre(rect->x + rect->w / 2, rect->y + rect->h / 2);
            engine::GameObject* hit = engine::UiSystem::current()->FindUiElementAt(centre);
            const bool on_a_button = hit && std::any_of(buttons.begin(), buttons.end(), [&](const Placed& b) {
                return b.object == hit || IsAncestor(b.object, hit);
            });
            // A button of another screen over the label covers it (the shop over the home
            // screen); one of its own screen overlaps it.
            const bool covered = hit && ScreenOf(hit) != ScreenOf(text->game_object());
            // A label is kept when nothing is hit at its centre, when a button of its own screen
            // is hit, or when the hit element contains it. Keeping the second kind matters:
            // dropping it would hide the very overlap the test looks for.
            if (!hit || (on_a_button && !covered) || IsAncestor(hit, text->game_object())) {
                labels.push_back({text->game_object(), *rect});
            }
        }
        // With no buttons the loops below would pass without comparing anything.
        ASSERT_FALSE(buttons.empty());
        // A label may sit on its own button, never under or over another one.
        for (const Placed& label : labels) {
            for (const Placed& button : buttons) {
                if (IsAncestor(button.object, label.object)) continue;
                EXPECT_FALSE(Overlap(label.rect, button.rect, 2))
                    << "label " << label.object->name() << " ("
                    << label.object->GetComponent<engine::Text>()->text << ") overlaps "
                    << button.object->name();
            }
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // Starting at i + 1 compares each pair once and keeps a button from being tested
            // against itself.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const Placed& a = buttons[i];
                const Placed& b = buttons[j];
                // A button nested in another overlaps it by design.
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect, 2))
                    << a.object->name() << " overlaps " << b.object->name();
            }
        }
    }

    /// Every label that shows a number fits its box with the largest number in it.
    void CheckNumbersFit(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + std::to_string(screen_width) + "x" +
                     std::to_string(screen_height));
        std::vector<engine::Text*> numeric;
        for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
            // Labels without best_fit are left alone. A best-fit label with no digits keeps its
            // text and is measured all the same.
            if (!text->best_fit || text->text.empty()) continue;
            // The longest number the game shows: seven digits in place of the digits now there.
            std::string longest;
            bool in_digits = false;
            for (char c : text->text) {
                const bool digit = c >= '0' && c <= '9';
                // A whole run of digits becomes one block of nines: "x25" turns into "x9999999",
                // and "05:00" into two blocks around the colon.
                if (digit && !in_digits) longest += "9999999";
                if (!digit) longest += c;
                in_digits = digit;
            }
            // The new text is not undone here; it stays until the game writes the label again.
            text->text = longest;
            numeric.push_back(text);
        }
        ASSERT_FALSE(numeric.empty());
        auto* render = engine().GetSystem<engine::RenderSystem>();
        ASSERT_NE(render, nullptr);
        // The frame is drawn after the texts are replaced, so the sizes read below belong to the
        // long numbers.
        render->DrawFrame();
        for (engine::Text* text : numeric) {
            const engine::Vec2 room = text->rect_transform()->rect().size();
            const engine::Vec2 drawn = text->drawn_size();
            EXPECT_LE(drawn.x, room.x + 1) << text->game_object()->name() << " '" << text->text << "'";
            // Height gets 10% more room plus a pixel: a box 40 high accepts up to 45.
            EXPECT_LE(drawn.y, room.y * 1.1f + 1) << text->game_object()->name();
        }
    }

    void Step(const std::string& commands) { Script(commands); }
};

// Runs once per shape. Each menu screen is closed before the next is opened, so its buttons are
// not left covering the following one.
TEST_P(LayoutTest, EveryScreenFitsTheWindowWithoutOverlaps) {
    CheckScreen("home");
    Step("tap btn_mission\nwait 0.6");
    CheckScreen("missions");
    // Several screens have a btn_close, so the full path picks out the one meant.
    Step("tap /Canvas/mission_popup/main/window/btn_close\nwait 0.4\ntap btn_achievement\nwait 0.6");
    CheckScreen("achievements");
    Step("tap /Canvas/achievement_popup/main/window/btn_close\nwait 0.4\ntap btn_spin\nwait 0.6");
    CheckScreen("lucky spin");
    Step("tap /Canvas/spin_popup/main/window/btn_close\nwait 0.4");
    Step("tap btn_setting\nwait 0.6");
    CheckScreen("settings");
    Step("tap btn_close\nwait 0.4\ntap btn_play\nwait 0.6");
    CheckScreen("level list");
    Step("tap LevelPopup.btn_levels[0]\nwait 0.8");
    CheckScreen("in-game");
    // Holding the start button and letting go launches the run; the short wait keeps the check in
    // mid-flight, so that there is still a run to pause.
    Step("hold btn_start 0.9\nwait 0.7");
    CheckScreen("flight");
    Step("key escape 0.1\nwait 0.3\nexpect-active PausePopup true");
    CheckScreen("pause");
    // The run ends by itself at a time that varies, so the script waits up to 30 s for the results
    // and 2 s more for them to settle.
    Step("tap btn_resume\nwait-until 30 expect-active CompletePopup true\nwait 2");
    CheckScreen("results");
}

TEST_P(LayoutTest, SevenDigitNumbersFitEveryNumericLabel) {
    CheckNumbersFit("home");
    Step("tap btn_play\nwait 0.6");
    CheckNumbersFit("level list");
    // Plays a whole run, because the results screen gets its numbers from one.
    Step("tap LevelPopup.btn_levels[0]\nwait 0.8\nhold btn_start 0.9\n"
         "wait-until 30 expect-active CompletePopup true\nwait 2");
    CheckNumbersFit("results");
}

TEST_P(LayoutTest, TheShopFitsAtHomeAndInPlay) {
    Step("set-store coin 2600\ntap btn_shop_hero\nwait 0.6");
    // CheckScreen() goes first, while the labels still hold the game's own texts;
    // CheckNumbersFit() overwrites them.
    CheckScreen("hero shop");
    CheckNumbersFit("hero shop");
    // Heroes and vehicles share one ShopPopup, so it is hidden before it is opened from the other
    // button.
    Step("call ShopPopup.Hide\nwait 0.3\ntap btn_shop_vehicle\nwait 0.6");
    CheckScreen("vehicle shop");
    // The expect-active step makes sure the confirmation is up; without it the next check could
    // pass on the plain vehicle list.
    Step("tap ShopPopup.btn_vehicles[1]\nwait 0.4\nexpect-active ShopPopup.confirm true");
    CheckScreen("shop confirmation");
    Step("tap /Canvas/shop_popup/main/confirm/panel/btn_cancel\nwait 0.3\ncall ShopPopup.Hide\n"
         "wait 0.3\ntap btn_play\nwait 0.6\ntap LevelPopup.btn_levels[0]\nwait 0.8\n"
         "tap btn_shop\nwait 0.6\nexpect-active ShopPopup true");
    CheckScreen("hero shop in play");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) {
                             // Gives names such as 2340x1080. Test names must be unique and made
                             // of letters, digits and underscores, so the shapes in the table have
                             // to differ.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
