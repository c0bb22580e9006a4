/*
 * Checks the popup that shows the game's own ads: full-screen ads with a countdown, and a banner
 * strip. A test presents an ad, lets real time pass, presses a button and reads the result from
 * the close callback, which the fixture collects in closes. While a full-screen ad is open the
 * game is paused, the music is muted and further ads are refused; closing undoes this. The second
 * fixture uses the popup of the Home scene instead of a spawned one, because it needs the coin
 * panel there.
 */
#include "game/services/house_ad_popup.h"

#include "engine/audio/audio_source.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/data/saved_state.h"
#include "game/run/a_sound.h"
#include "engine/ui/rect_transform.h"
#include "game/data/scene_enum.h"
#include "game/screens/panel_money.h"
#include "game/screens/ui_controller.h"
#include "tests/support_game/game_test.h"

namespace {

class HouseAdPopupTest : public testing_support::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        popup = Spawn("templates/services/house_ad.json")->GetComponent<game::HouseAdPopup>();
        ASSERT_NE(popup, nullptr);
    }
    bool Present(engine::AdFormat format) {
        return popup->PresentFullScreen(engine::MakeAdInfo("0123456789abcdef", format, "house"),
                                        [this](bool watched) { closes.push_back(watched); });
    }
    bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->active_self(); }

    game::HouseAdPopup* popup = nullptr;
    std::vector<bool> closes;
};

// The starting time scale is 0.6 and not 1, so the last check proves that the earlier value is
// restored and not a fixed one. The countdown must run on real time, since game time stands still.
// A rewarded ad takes 5 seconds: at 4.5 the close button does nothing, at 5.1 it replaces the skip
// button. The refused interstitial never reaches closes, which ends with a single true.
TEST_F(HouseAdPopupTest, ARewardedAdPausesTheGameAndPaysOnlyAfterItsCountdown) {
    engine::Time::set_time_scale(0.6f);
    ASSERT_TRUE(Present(engine::AdFormat::Rewarded));
    EXPECT_FALSE(Present(engine::AdFormat::Interstitial));  // one at a time
    EXPECT_EQ(engine::Time::time_scale(), 0.0f);
    EXPECT_TRUE(Active(popup->fullscreen));
    EXPECT_TRUE(Active(popup->btn_skip_ad));
    EXPECT_FALSE(Active(popup->btn_close_ad));
    EXPECT_EQ(popup->txt_ad_countdown->text, "Reward in 5");

    RealSeconds(4.5);
    popup->BtnCloseAd();  // not there yet: nothing happens
    EXPECT_TRUE(closes.empty());
    RealSeconds(0.6);
    EXPECT_TRUE(Active(popup->btn_close_ad));
    EXPECT_FALSE(Active(popup->btn_skip_ad));
    EXPECT_EQ(popup->txt_ad_countdown->text, "Reward earned!");
    popup->BtnCloseAd();
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_FALSE(Active(popup->fullscreen));
    EXPECT_EQ(engine::Time::time_scale(), 0.6f);
}

// An interstitial can be closed while its text still says 3, and reports false just like a skipped
// rewarded ad. That it opens at all shows that the skip freed the popup.
TEST_F(HouseAdPopupTest, SkippingARewardedAdEarnsNothingAndAnInterstitialClosesAtOnce) {
    ASSERT_TRUE(Present(engine::AdFormat::Rewarded));
    RealSeconds(2);
    popup->BtnSkipAd();
    ASSERT_TRUE(Present(engine::AdFormat::Interstitial));
    EXPECT_TRUE(Active(popup->btn_close_ad));
    EXPECT_EQ(popup->txt_ad_countdown->text, "Ad ends in 3");
    popup->BtnCloseAd();
    EXPECT_EQ(closes, (std::vector<bool>{false, false}));
    EXPECT_EQ(engine::Time::time_scale(), 1.0f);
}

TEST_F(HouseAdPopupTest, TheAdsShowWhatThePlayerLacksAndMuteTheMusicMeanwhile) {
    engine::GameObject* music = engine().world().CreateGameObject("music");
    auto* source = music->AddComponent<engine::AudioSource>();
    auto* sound = music->AddComponent<game::ASound>();
    sound->is_music = true;
    // Gives the new music object a frame to start before an ad has to find and mute it.
    Frames(1);
    game::SavedState saved;
    // Leaves exactly one vehicle (9) and one hero (2) unowned, so the picks are certain. Index 0
    // is not marked either, yet it is not advertised as something the player lacks.
    for (int v = 1; v < game::kVehicleCount; ++v)
        if (v != 9) saved.set_vehicle_owened(static_cast<game::vehicle>(v), true);
    for (int h = 1; h < game::kHeroCount; ++h)
        if (h != 2) saved.set_hero_owened(static_cast<game::hero>(h), true);
    // Vehicles and heroes by turns, only what is not owned.
    ASSERT_TRUE(Present(engine::AdFormat::Interstitial));
    EXPECT_EQ(popup->shown_hero(), 2);
    EXPECT_EQ(popup->shown_vehicle(), 0);
    EXPECT_EQ(popup->txt_ad_title->text, "HEXGUARD");
    EXPECT_TRUE(source->mute());
    popup->BtnCloseAd();
    EXPECT_FALSE(source->mute());
    // -1 means that no hero is on show, both after closing and while a vehicle is advertised.
    EXPECT_EQ(popup->shown_hero(), -1);

    ASSERT_TRUE(Present(engine::AdFormat::Interstitial));
    EXPECT_EQ(popup->shown_vehicle(), 9);
    EXPECT_EQ(popup->shown_hero(), -1);
    EXPECT_EQ(popup->txt_ad_title->text, "ROCKET");
    popup->BtnCloseAd();
    EXPECT_EQ(closes, (std::vector<bool>{false, false}));
}

TEST_F(HouseAdPopupTest, TheBannerStripFollowsTheService) {
    const auto info = engine::MakeAdInfo("0123456789abcdef", engine::AdFormat::Banner, "house");
    EXPECT_FALSE(Active(popup->banner));
    popup->SetBannerVisible(true, info);
    EXPECT_TRUE(Active(popup->banner));
    popup->SetBannerVisible(false, info);
    EXPECT_FALSE(Active(popup->banner));
}

}  // namespace

namespace {

// Separate from the fixture above, whose SetUp would spawn a second popup beside the scene's own.
class HouseAdBannerTest : public testing_support::GameTest {};

// The panel's height is read before the banner shows, so the test holds for any layout: it moves
// down by banner_room and returns to the same place. The way back is checked without a frame in
// between, so hiding the banner must move the panel at once.
TEST_F(HouseAdBannerTest, TheCoinPanelMakesRoomForTheBannerAndGetsItBack) {
    LoadScene(static_cast<int>(game::SceneEnum::Home));
    Frames(2);
    auto* popup = engine::FindObjectOfType<game::HouseAdPopup>();
    ASSERT_NE(popup, nullptr);
    auto* panel = game::UIController::instace->PanelMoney->GetComponent<engine::RectTransform>();
    const float y = panel->anchored_position().y;
    const auto info = engine::MakeAdInfo("0123456789abcdef", engine::AdFormat::Banner, "house");
    popup->SetBannerVisible(true, info);
    Frames(2);
    EXPECT_FLOAT_EQ(panel->anchored_position().y, y - popup->banner_room);
    popup->SetBannerVisible(false, info);
    EXPECT_FLOAT_EQ(panel->anchored_position().y, y);
}

}  // namespace
