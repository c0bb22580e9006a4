/*
 * Checks how raw input events become the state game code polls. Events are injected through Input,
 * or pushed into SDL's queue for the second fixture, and take effect when Frames runs the next
 * frame. Down and up hold for a single frame, while held lasts from press to release. The state
 * behind Input is static and shared, so one test covers what a newly built InputSystem does to it.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Input;
using engine::Vec2;

class InputTest : public ui_testing::UiTest {};

/// Records what game code sees in its Update, frame by frame.
class PointerProbe : public engine::Component {
    ENGINE_COMPONENT(PointerProbe)

public:
    struct Seen {
        bool down, held, up, any_down;
        Vec2 position;
    };
    std::vector<Seen> frames;
    void Update() override {
        // Sampled during Update, so the values are those game code gets in that frame and not
        // those left after it.
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                          Input::GetMouseButtonUp(0), Input::any_pointer_down_this_frame(),
                          Input::mouse_position()});
    }
};

TEST_F(InputTest, KeysAreDownHeldAndUpByNameFromTheNextFrame) {
    Input::InjectKey("Space", true);
    EXPECT_FALSE(Input::GetKey("space")) << "injected events wait for the next frame";
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    // Key names ignore case: the key was injected as "Space" and is asked for in two other
    // spellings.
    EXPECT_TRUE(Input::GetKey("SPACE"));
    EXPECT_FALSE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("escape"));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    Input::InjectKey("space", false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("space"));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp("space"));

    // A second "down" of a held key is no new press.
    Input::InjectKey("a", true);
    Frames(1);
    Input::InjectKey("a", true);
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown("a"));
    EXPECT_TRUE(Input::GetKey("a"));
}

TEST_F(InputTest, PrimaryPointerPressHoldAndReleaseAsGameCodeSeesThem) {
    auto* probe = Make("probe")->AddComponent<PointerProbe>();
    Frames(1);
    Input::InjectPointerDown({100, 200});
    // Two frames from one press: the first sees it go down, the second sees it merely held.
    Frames(2);
    Input::InjectPointerMove({150, 220});
    Frames(1);
    Input::InjectPointerUp();
    Frames(1);
    // A press and release injected together both happen in that one frame.
    Input::InjectPointerDown({5, 6});
    Input::InjectPointerUp({7, 8});
    Frames(1);

    // One entry per frame: 0 idle, 1 press, 2 hold, 3 move, 4 release, 5 press and release
    // together. The indexes below depend on this order, so another Frames call above shifts them.
    ASSERT_EQ(probe->frames.size(), 6u);
    const auto& f = probe->frames;
    EXPECT_FALSE(f[0].down || f[0].held || f[0].any_down);
    EXPECT_TRUE(f[1].down && f[1].held && f[1].any_down && !f[1].up);
    EXPECT_EQ(f[1].position, Vec2(100, 200));
    EXPECT_TRUE(!f[2].down && f[2].held && !f[2].any_down);
    EXPECT_EQ(f[3].position, Vec2(150, 220));
    EXPECT_TRUE(f[4].up && !f[4].held);
    EXPECT_EQ(f[4].position, Vec2(150, 220)) << "released where the pointer was";
    // Down and up are both reported so that a quick tap is not lost, while held is already false
    // because the release came last.
    EXPECT_TRUE(f[5].down && f[5].up && !f[5].held && f[5].any_down);
    EXPECT_EQ(f[5].position, Vec2(7, 8));
}

TEST_F(InputTest, OtherMouseButtonsCountAsPointerPressesButNotAsThePrimary) {
    // Queued as a full event because the button number has to be given: 1 is not the primary
    // button, which is 0.
    Input::Queue({.type = engine::InputEvent::Type::PointerDown,
                  .position = {1, 1},
                  .kind = engine::PointerKind::Mouse,
                  .button = 1});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::any_pointer_down_this_frame());
    // A button that was not pressed reads as false, even with a number as high as 7.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, ANewInputSystemStartsWithNothingHeldOrQueued) {
    Input::InjectPointerDown({1, 1});
    Input::InjectKey("a", true);
    // Turns the first two events into held state. The "b" injected next stays queued, so the new
    // system finds both kinds of leftover.
    Frames(1);
    Input::InjectKey("b", true);
    // What a restarted engine builds; the old process's presses must not leak into it.
    engine::InputSystem fresh;
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey("a"));
    EXPECT_TRUE(Input::TakeQueued().empty());
}

}  // namespace

namespace {

// SDL's own queue, as a window delivers it (no window here: the events are pushed by hand).
class SdlEventsTest : public ui_testing::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // SDL's queue belongs to the whole process, so events left from earlier would otherwise be
        // read as this test's input.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The engine takes ownership of the system; reader_ is a plain pointer that is valid as
        // long as the engine keeps it.
        reader_ = engine().AddSystem(std::make_unique<engine::InputSystem>());
        reader_->set_read_sdl_events(true);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        UiTest::TearDown();
        // Balances the SDL_InitSubSystem in SetUp, since SDL counts the uses of each subsystem. It
        // comes last, after the engine that reads the events is torn down.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // which tells a real mouse from a touch: SDL marks mouse events it makes from touches with
    // SDL_TOUCH_MOUSEID.
    static void PushButton(Uint32 type, int x, int y, Uint32 which = 0,
                           Uint8 button = SDL_BUTTON_LEFT) {
        // Zeroed so that fields not set here hold no garbage. SDL_PushEvent copies the event, so a
        // local is enough.
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    engine::InputSystem* reader_ = nullptr;
};

TEST_F(SdlEventsTest, MouseTouchKeysAndQuitBecomeInput) {
    PushButton(SDL_MOUSEBUTTONDOWN, 300, 400);
    PushKey(SDL_KEYDOWN, SDLK_SPACE);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mouse_position(), Vec2(300, 400));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKeyDown("escape"));

    // Many moves in one frame end where the last one did.
    for (int x = 0; x < 20; ++x) PushMotion(310 + x, 400);
    PushButton(SDL_MOUSEBUTTONUP, 329, 400);
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON(3), SDL_BUTTON_RIGHT);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // SDL numbers the right button 3, while the engine calls it 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Pushing the event is not enough: the request appears once a frame has read the queue.
    EXPECT_FALSE(engine().quit_requested());
    Frames(1);
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(SdlEventsTest, ATouchIsThePrimaryPointerAndLeavesTheUiAtItsRelease) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* go = MakeBox("button", canvas, {0, 0}, {300, 150});
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->on_click.AddListener([&clicks] { ++clicks; });
    // (640, 360) is the middle of the 1280 x 720 screen, where the box with offset (0, 0) is
    // centred.
    PushButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);
    Frames(1);
    EXPECT_TRUE(button->is_pointer_down());
    PushButton(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // A mouse would still hover here, but a lifted finger is nowhere, so the button must not stay
    // marked as pointed at.
    EXPECT_FALSE(button->is_pointer_inside());
}

}  // namespace
