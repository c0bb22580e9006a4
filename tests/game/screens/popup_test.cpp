/*
 * Checks the basic popup and the button press effect, both of which animate in real time and so
 * work with the game paused. The fixture spawns the sound control so that clicks can be counted,
 * and puts a hidden popup with a single content panel under a canvas.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/popup.h"
#include "tests/support_game/game_test.h"

namespace {

class PopupTest : public testing_support::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        Spawn("templates/sound_control.json");
        canvas = engine().world().CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The popup is put together while detached, so main is already set when the object joins
        // the canvas.
        engine::GameObject* object = engine().world().CreateDetached("popup");
        popup = object->AddComponent<game::Popup>();
        engine::GameObject* panel = engine().world().CreateGameObject("main", object->transform());
        popup->main = panel->transform();
        object->transform()->SetParent(canvas->transform(), false);
        object->SetActive(false);
    }
    int Clicks() { return engine::AudioSystem::current()->PlayCount("click"); }
    engine::GameObject* canvas = nullptr;
    game::Popup* popup = nullptr;
};

TEST_F(PopupTest, ShowScalesTheContentInOnRealTimeAndClicks) {
    engine::Time::set_time_scale(0);
    popup->Show();
    EXPECT_TRUE(popup->game_object()->active_self());
    EXPECT_FLOAT_EQ(popup->main->local_scale().x, 0.6f);
    EXPECT_EQ(Clicks(), 1);
    RealSeconds(0.25);
    EXPECT_FLOAT_EQ(popup->main->local_scale().x, 1);
}

// Opening and closing each click once, so Show, Hide, Show and HideScale add up to 4. HideScale()
// is still shrinking after 0.1 s and closed by 0.25 s, with the scale back at 1 so that the next
// opening does not start from a shrunken popup.
TEST_F(PopupTest, HideClosesAtOnceAndHideScaleAfterItsScaleOut) {
    popup->Show();
    popup->Hide();
    EXPECT_FALSE(popup->game_object()->active_self());
    EXPECT_EQ(Clicks(), 2);
    popup->Show();
    RealSeconds(0.3);
    popup->HideScale();
    EXPECT_EQ(Clicks(), 4);
    RealSeconds(0.1);
    EXPECT_TRUE(popup->game_object()->active_self());
    EXPECT_LT(popup->transform()->local_scale().x, 1);
    RealSeconds(0.15);
    EXPECT_FALSE(popup->game_object()->active_self());
    EXPECT_FLOAT_EQ(popup->transform()->local_scale().x, 1);
}

TEST_F(PopupTest, ButtonEffectShrinksWhilePressedOnlyWithTheEffect) {
    for (bool effect : {true, false}) {
        engine::GameObject* object = engine().world().CreateDetached("button");
        object->transform()->set_local_scale(engine::Vec3(2));
        auto* button = object->AddComponent<game::ButtonEffectLogic>();
        button->hasEffect = effect;
        int downs = 0;
        int ups = 0;
        button->onDown.AddListener([&] { ++downs; });
        button->onUp.AddListener([&] { ++ups; });
        // The scale of 2 is set before the button joins the canvas, because initScale is taken
        // from it and is the size the button returns to.
        object->transform()->SetParent(canvas->transform(), false);
        EXPECT_EQ(button->initScale, engine::Vec3(2));
        engine::Time::set_time_scale(0);
        button->OnPointerDown({});
        RealSeconds(0.15);
        // With the effect a press shrinks the button to nine tenths, 2 * 0.9 = 1.8. The release
        // restores 2 without waiting for a frame, and the listeners fire in both cases.
        EXPECT_FLOAT_EQ(object->transform()->local_scale().x, effect ? 1.8f : 2.0f) << effect;
        button->OnPointerUp({});
        EXPECT_FLOAT_EQ(object->transform()->local_scale().x, 2.0f);
        RealSeconds(0.15);
        EXPECT_FLOAT_EQ(object->transform()->local_scale().x, 2.0f);
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
    }
}

}  // namespace
