/*
 * Checks which pointer calls a button receives, when they add up to a click and how its state
 * shows as a tint. Tests inject pointer input at screen positions, and the following frame hands
 * it to whatever lies there. LoggingButton writes the calls it gets, and a listener on on_click
 * writes the clicks, into one list owned by the fixture. Comparing that list therefore checks the
 * order of calls as well as their presence.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Color;
using engine::Input;
using engine::PointerKind;
using engine::Vec2;

/// Logs its pointer calls and chains to the base, as the game's button does.
class LoggingButton : public engine::Button {
    ENGINE_COMPONENT(LoggingButton)

public:
    // Has to be set before the first pointer call, as the handlers use it without a test for null;
    // MakeButton does so.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const engine::PointerEvent& e) override {
        Button::OnPointerEnter(e);
        log->push_back(name() + ":enter");
    }
    void OnPointerExit(const engine::PointerEvent& e) override {
        Button::OnPointerExit(e);
        log->push_back(name() + ":exit");
    }
    void OnPointerDown(const engine::PointerEvent& e) override {
        Button::OnPointerDown(e);
        log->push_back(name() + ":down");
    }
    void OnPointerUp(const engine::PointerEvent& e) override {
        // The base runs before the line is logged, so a click raised in here would stand ahead of
        // ":up". The tests expect it after, which means the click is a separate step that follows
        // the release.
        Button::OnPointerUp(e);
        log->push_back(name() + ":up");
    }
};

class ButtonTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }
    LoggingButton* MakeButton(const std::string& name, Vec2 anchored, Vec2 size = {200, 100}) {
        engine::GameObject* go = MakeBox(name, canvas_, anchored, size);
        // The image gives the button a graphic that the pointer can hit; it is also the one that
        // takes the tint.
        go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<LoggingButton>();
        button->log = &log_;
        button->on_click.AddListener([this, name] { log_.push_back(name + ":click"); });
        return button;
    }

    engine::GameObject* canvas_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(ButtonTest, PressAndReleaseInsideClicks) {
    LoggingButton* play = MakeButton("play", {0, 0});
    const Vec2 center = CenterOf(play->game_object());
    Input::InjectPointerDown(center);
    Frames(1);
    EXPECT_EQ(log_, (Log{"play:enter", "play:down"}));
    EXPECT_EQ(play->CurrentState(), engine::Button::State::Pressed);
    // The release is away from the press point but still inside the box, so press and release need
    // not share a position to make a click.
    Input::InjectPointerUp(center + Vec2(20, 10));
    Frames(1);
    // A touch leaves the button when it lifts.
    EXPECT_EQ(log_, (Log{"play:enter", "play:down", "play:up", "play:click", "play:exit"}));
}

TEST_F(ButtonTest, PressLeaveAndReleaseDoesNotClick) {
    LoggingButton* play = MakeButton("play", {0, 0});
    const Vec2 center = CenterOf(play->game_object());
    Input::InjectPointerDown(center);
    Input::InjectPointerMove(center + Vec2(300, 0));
    Frames(1);
    // While the pointer is held outside, the button looks unpressed, yet it still gets the release
    // below. That release brings neither a click nor a second exit.
    EXPECT_EQ(play->CurrentState(), engine::Button::State::Normal);
    Input::InjectPointerUp(center + Vec2(300, 0));
    Frames(1);
    EXPECT_EQ(log_, (Log{"play:enter", "play:down", "play:exit", "play:up"}));

    // Coming back before the release clicks after all.
    log_.clear();
    // The four inputs are injected before a single frame and must be handled one by one in order.
    // Keeping just the last position would lose the exit and the second enter.
    Input::InjectPointerDown(center);
    Input::InjectPointerMove(center + Vec2(300, 0));
    Input::InjectPointerMove(center);
    Input::InjectPointerUp(center);
    Frames(1);
    EXPECT_EQ(log_, (Log{"play:enter", "play:down", "play:exit", "play:enter", "play:up",
                         "play:click", "play:exit"}));
}

TEST_F(ButtonTest, ReleaseOnAnotherButtonClicksNeither) {
    LoggingButton* a = MakeButton("a", {-300, 0});
    LoggingButton* b = MakeButton("b", {300, 0});
    Input::InjectPointerDown(CenterOf(a->game_object()));
    Input::InjectPointerMove(CenterOf(b->game_object()));
    Input::InjectPointerUp(CenterOf(b->game_object()));
    Frames(1);
    // The release goes to the button that took the press, not to the one under the pointer. So b
    // sees only an enter and an exit, and neither has the press and the release over itself that a
    // click needs.
    EXPECT_EQ(log_, (Log{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));
}

TEST_F(ButtonTest, NonInteractableButtonTakesThePressButNeverClicks) {
    LoggingButton* buy = MakeButton("buy", {0, 0});
    buy->interactable = false;
    Tap(CenterOf(buy->game_object()));
    EXPECT_EQ(log_, (Log{"buy:enter", "buy:down", "buy:up", "buy:exit"}));
    EXPECT_EQ(buy->CurrentState(), engine::Button::State::Disabled);
    // Pressing from code obeys the same flag: the log keeps its four entries from the tap.
    buy->Press();
    EXPECT_EQ(log_.size(), 4u);

    // A canvas group that forbids interaction does the same to every button below it.
    buy->interactable = true;
    canvas_->AddComponent<engine::CanvasGroup>()->interactable = false;
    Tap(CenterOf(buy->game_object()));
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "buy:click"), 0);
}

TEST_F(ButtonTest, ColourTransitionTintsTheTargetGraphicByState) {
    LoggingButton* play = MakeButton("play", {0, 0});
    // Yellow and red differ only in the green channel, which falls from 1 to 0 during the fade;
    // the check one frame after the press reads that channel.
    play->colors.highlighted_color = Color::FromBytes(255, 255, 0);
    play->colors.pressed_color = Color::FromBytes(255, 0, 0);
    play->colors.disabled_color = Color::FromBytes(0, 0, 255, 128);
    auto* image = play->GetComponent<engine::Image>();
    const Vec2 center = CenterOf(play->game_object());
    // Waits 0.2 s, longer than the fade, so that the tint has settled on the colour of the state.
    auto tint_after_fade = [&] {
        RealSeconds(0.2);
        return image->tint();
    };

    EXPECT_EQ(image->tint(), Color::White());
    // The mouse is used because it can hover without a press and stays after a release; a touch
    // leaves when it lifts, and the highlighted state could not be checked.
    Input::InjectPointerMove(center, PointerKind::Mouse);
    EXPECT_EQ(tint_after_fade(), play->colors.highlighted_color);
    Input::InjectPointerDown(center, PointerKind::Mouse);
    Frames(1);
    // The change fades: one frame in, the tint is on its way from yellow to red.
    EXPECT_GT(image->tint().g, 0.0f);
    EXPECT_LT(image->tint().g, 1.0f);
    EXPECT_EQ(tint_after_fade(), play->colors.pressed_color);
    Input::InjectPointerUp(center, PointerKind::Mouse);
    // A mouse stays over the button after its release: highlighted again.
    EXPECT_EQ(tint_after_fade(), play->colors.highlighted_color);
    Input::InjectPointerMove(center + Vec2(500, 0), PointerKind::Mouse);
    EXPECT_EQ(tint_after_fade(), Color::White());
    // No pointer input goes with this change. Writing the field is enough for the button to move
    // to its disabled colour in the frames that follow.
    play->interactable = false;
    EXPECT_EQ(tint_after_fade(), play->colors.disabled_color);
    // The base colour is the game's; the tint never writes it.
    EXPECT_EQ(image->color, Color::White());
}

TEST_F(ButtonTest, ChildGraphicsPassThePressToTheButton) {
    LoggingButton* play = MakeButton("play", {0, 0});
    // The label lies over the middle of the button and takes the hit; having no handler of its
    // own, it leaves the press to its parent.
    engine::GameObject* label = MakeBox("label", play->game_object(), {0, 0}, {150, 60});
    label->AddComponent<engine::Text>()->text = "PLAY";
    Tap(CenterOf(label));
    EXPECT_EQ(log_, (Log{"play:enter", "play:down", "play:up", "play:click", "play:exit"}));

    // A graphic that is not a raycast target lets the press reach what is under it.
    engine::GameObject* cover = MakeBox("cover", canvas_, {0, 0}, {400, 400});
    auto* cover_image = cover->AddComponent<engine::Image>();
    log_.clear();
    Tap(CenterOf(label));
    EXPECT_TRUE(log_.empty());
    cover_image->raycast_target = false;
    Tap(CenterOf(label));
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "play:click"), 1);
}

TEST_F(ButtonTest, HiddenOrDisabledButtonsHearNothing) {
    LoggingButton* play = MakeButton("play", {0, 0});
    const Vec2 center = CenterOf(play->game_object());
    play->game_object()->SetActive(false);
    Tap(center);
    play->game_object()->SetActive(true);
    play->set_enabled(false);
    Tap(center);
    EXPECT_TRUE(log_.empty());
    play->set_enabled(true);

    // A button hidden while pressed gets no release; shown again it starts clean.
    Input::InjectPointerDown(center);
    // This frame delivers the press before the button is hidden; without it the button would be
    // hidden before it was ever pressed.
    Frames(1);
    play->game_object()->SetActive(false);
    Input::InjectPointerUp(center);
    Frames(1);
    play->game_object()->SetActive(true);
    EXPECT_EQ(log_, (Log{"play:enter", "play:down"}));
    // Hiding has to clear the pressed state itself, because neither the release nor an exit
    // reaches a hidden button.
    EXPECT_FALSE(play->is_pointer_down());
    EXPECT_EQ(play->CurrentState(), engine::Button::State::Normal);
}

TEST_F(ButtonTest, ClickActionRaisesOnClickForScripts) {
    LoggingButton* play = MakeButton("play", {0, 0});
    // The action is found by name and raises the event directly, so the log holds a click without
    // the enter, down, up and exit of a real tap.
    EXPECT_TRUE(engine::InvokeAction(play, "Click"));
    EXPECT_EQ(log_, (Log{"play:click"}));
}

}  // namespace
