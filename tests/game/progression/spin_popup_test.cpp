/*
 * Tests the prize wheel: how sectors are filled, how a spin ends and pays, and when the daily,
 * countdown and video spins are allowed. The cases open the screen through the controller, start a
 * spin, run frames until the wheel rests and work out the sector from the wheel's angle. That
 * result is compared with the arrow's own selection, the coins, the hero ownership and the toast,
 * so the prize shown and the prize paid are tied together. Spins by video need InstallAds() first;
 * without it they are refused.
 */
#include "game/progression/spin_popup.h"

#include <cmath>
#include <set>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progression/arrow_spin.h"
#include "tests/game/screens/flow_test.h"

namespace {

using flow_test::FlowTest;
using game::SpinPopup;

class SpinPopupTest : public FlowTest {
public:
    SpinPopup& popup() { return *ui().SpinPopup->game_object()->GetComponent<SpinPopup>(); }
    void Open() {
        ui().ShowSpin();
        // Lets the opening finish before a case reads or turns the wheel.
        RealSeconds(0.4);
    }
    /// The sector the pointer rests in, from the wheel's angle (sector i sits 36 i degrees
    /// counter-clockwise of the pointer at angle 0, and the wheel turns clockwise).
    int SectorAtPointer() {
        const float z = popup().spin->local_euler_angles().z;
        const int steps = static_cast<int>(std::lround(-z / SpinPopup::kSectorDegrees));
        // The C++ remainder keeps the sign, so 10 is added before the second one. An angle of 288
        // gives -8 steps, then -8 + 10 = 2, the same sector as an angle of -72.
        return ((steps % 10) + 10) % 10;
    }
    int Selected() {
        // Gives -1 when the arrow has selected nothing, which can match no sector.
        return popup().arrow->selected ? popup().SectorOf(popup().arrow->selected.get()) : -1;
    }
    std::string SectorText(int i) {
        return popup().items[i]->GetComponentInChildren<engine::Text>(true)->text;
    }
    bool Active(const engine::Ref<engine::GameObject>& object) { return object->active_self(); }
    /// Runs until the wheel stops (a spin lasts at most two turns and a bit).
    void UntilRest() {
        // The limit of 400 frames turns a wheel that never stops into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 400 && popup().spinning(); ++i) Frames(1);
        ASSERT_FALSE(popup().spinning());
    }
};

TEST_F(SpinPopupTest, CountdownTextsAndHeroNames) {
    // Hours appear only from 3600 s and are not padded: 3723 s is 1 h, 2 min and 3 s, so
    // "1:02:03". A negative remainder reads as zero.
    const std::pair<int, const char*> kTimes[] = {
        {0, "00:00"},   {59, "00:59"},      {480, "08:00"},       {3599, "59:59"},
        {3600, "1:00:00"}, {3723, "1:02:03"}, {36000, "10:00:00"}, {-5, "00:00"},
    };
    for (const auto& [seconds, want] : kTimes) EXPECT_EQ(SpinPopup::FormatRemaining(seconds), want);
    const std::pair<game::hero, const char*> kNames[] = {
        {game::hero::squid_player, "Squid Player"},
        {game::hero::huk, "Huk"},
        {game::hero::squid_soldier, "Squid Soldier"},
        {game::hero::iron, "Iron"},
    };
    for (const auto& [hero, want] : kNames) EXPECT_EQ(SpinPopup::HeroDisplayName(hero), want);
}

TEST_F(SpinPopupTest, HeroesGoByTheNamesTheShopShows) {
    Open();
    EXPECT_EQ(popup().HeroName(game::hero::iron), "BOLTPLATE");
    EXPECT_EQ(popup().HeroName(game::hero::squid_soldier), "STAGEHAND");
    // With the shop's data cleared, the name falls back to the one made from the hero's
    // enumerator.
    popup().skin_data = {};
    EXPECT_EQ(popup().HeroName(game::hero::squid_soldier), "Squid Soldier");
}

TEST_F(SpinPopupTest, HeroesFillSectorsZeroThreeSevenUntilAllAreOwned) {
    Open();
    // A set drops duplicates, so a size of 3 over the three hero sectors means that no hero was
    // offered twice.
    std::set<int> heroes;
    for (int i = 0; i < 10; ++i) {
        const game::spin_item& prize = *popup().CurrentOf(i);
        const bool hero_sector = i == 0 || i == 3 || i == 7;
        EXPECT_EQ(prize.is_hero, hero_sector) << i;
        const float scale = popup().img_rewards[i]->transform()->local_scale().x;
        EXPECT_FLOAT_EQ(scale, hero_sector ? 1.0f : 0.4f) << i;
        if (prize.is_hero) {
            heroes.insert(static_cast<int>(prize.hero));
            EXPECT_FALSE(ui().hero_owened(prize.hero));
            EXPECT_EQ(SectorText(i), popup().HeroName(prize.hero));
        } else {
            EXPECT_EQ(SectorText(i), "+" + std::to_string(prize.coin));
        }
        EXPECT_EQ(popup().img_rewards[i]->sprite, prize.img);
    }
    EXPECT_EQ(heroes.size(), 3u);  // each pool entry once

    // Only one hero left to win: it takes sector 0, coins fill 3 and 7.
    for (int h = 1; h < game::kHeroCount - 1; ++h) ui().set_hero_owened(static_cast<game::hero>(h), true);
    popup().Init(false);
    EXPECT_TRUE(popup().CurrentOf(0)->is_hero);
    EXPECT_EQ(popup().CurrentOf(0)->hero, game::hero::squid_soldier);
    EXPECT_FALSE(popup().CurrentOf(3)->is_hero);
    EXPECT_FALSE(popup().CurrentOf(7)->is_hero);

    ui().set_hero_owened(game::hero::squid_soldier, true);
    // With no hero left to win, sectors 0, 3 and 7 must hold coins like the others, so no sector
    // is left empty.
    popup().Init(false);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(popup().CurrentOf(i)->is_hero) << i;
        EXPECT_EQ(SectorText(i).front(), '+') << i;
    }
}

TEST_F(SpinPopupTest, TheSectorUnderThePointerAtRestIsThePrizeThatIsPaid) {
    auto& ads = InstallAds();
    Open();
    EXPECT_EQ(Selected(), 0);
    for (int spin = 0; spin < 6; ++spin) {
        const int before = ui().coin();
        // Taken before the spin, because the wheel is not reset between spins and the advance is
        // measured from here.
        const int from = SectorAtPointer();
        popup().VideoSpin();
        UntilRest();
        const int won = SectorAtPointer();
        EXPECT_EQ(Selected(), won);
        const float z = popup().spin->local_euler_angles().z;
        // The remainder to the nearest multiple of 36 is close to zero on either side, so a tiny
        // undershoot passes as well as a tiny overshoot.
        EXPECT_NEAR(std::remainder(z, 36.0f), 0, 1e-3f) << "rests on a sector";
        // Sectors advanced, ignoring full turns: from 8 to 2 gives (2 - 8 + 10) % 10 = 4. An
        // advance of 0, 3 or 7 is never drawn, so the first spin from sector 0 cannot reach a
        // hero, but later ones can: 2 sectors and then 1 end on sector 3.
        const int k = (won - from + 10) % 10;
        EXPECT_TRUE(k != 0 && k != 3 && k != 7) << k;
        const game::spin_item& prize = *popup().CurrentOf(won);
        if (prize.is_hero) break;  // another test follows hero prizes
        EXPECT_EQ(ui().coin(), before + prize.coin);
        EXPECT_EQ(Toast(), "You got " + std::to_string(prize.coin) + " coins");
        // A full turn passes 10 sectors, so the running total must exceed 10 for each spin made so
        // far.
        EXPECT_GT(popup().arrow->passes(), 10 * (spin + 1)) << "clicks past every sector";
    }
    EXPECT_EQ(ads.placements.back(), "video_spin");
}

TEST_F(SpinPopupTest, AWonHeroIsOwnedShownAndNeverOfferedAgain) {
    InstallAds();
    Open();
    const game::spin_item* won = nullptr;
    // A hero needs at least two spins, as the first one from sector 0 cannot land on one. The
    // limit of 40 leaves ample room and still ends the loop.
    for (int spin = 0; spin < 40 && !won; ++spin) {
        popup().VideoSpin();
        UntilRest();
        const game::spin_item* prize = popup().CurrentOf(SectorAtPointer());
        if (prize->is_hero) won = prize;
    }
    ASSERT_NE(won, nullptr) << "no hero in 40 spins";
    // Copied now, because the refill below changes what the sectors hold while the hero is still
    // needed for the comparison.
    const game::hero hero = won->hero;
    EXPECT_TRUE(ui().hero_owened(hero));
    EXPECT_TRUE(Active(popup().hero_go));
    EXPECT_EQ(popup().hero_reward->sprite, won->img);
    EXPECT_EQ(Toast(), "You got " + popup().HeroName(hero) + " hero");
    RealSeconds(2.2);  // the refill
    for (int i = 0; i < 10; ++i) {
        const game::spin_item& prize = *popup().CurrentOf(i);
        EXPECT_FALSE(prize.is_hero && prize.hero == hero) << i;
    }
    // About 3.2 s after the win the hero display must have closed by itself.
    RealSeconds(1);
    EXPECT_FALSE(Active(popup().hero_go));
}

TEST_F(SpinPopupTest, ASecondTapRestartsFromThePresentAngleAndTheFirstSpinPaysNothing) {
    InstallAds();
    Open();
    const int before = ui().coin();
    popup().VideoSpin();
    RealSeconds(0.4);
    // The angle in mid-turn. One frame into the second spin the wheel must be slightly below it,
    // within 20 degrees; a restart from a fixed angle would jump further.
    const float cut = popup().spin->local_euler_angles().z;
    popup().VideoSpin();
    Frames(1);
    EXPECT_LT(popup().spin->local_euler_angles().z, cut) << "turns on from where it was";
    EXPECT_GT(popup().spin->local_euler_angles().z, cut - 20);
    UntilRest();
    const game::spin_item& prize = *popup().CurrentOf(SectorAtPointer());
    // A hero prize adds no coins, so the expected gain is then zero. A payment from the
    // interrupted spin would push the balance above it.
    const int paid = prize.is_hero ? 0 : prize.coin;
    RealSeconds(0.5);
    EXPECT_EQ(ui().coin(), before + paid);
    // The longest allowed turn is two full circles, nine sectors and half a sector for starting
    // between two: 720 + 324 + 18 = 1062 degrees.
    EXPECT_LE(cut - popup().spin->local_euler_angles().z, 720 + 36 * 9 + 18);

    // Closing the screen mid-turn pays nothing either.
    const int kept = ui().coin();
    popup().VideoSpin();
    RealSeconds(0.3);
    popup().Hide();
    // Long enough for the abandoned spin to have ended and paid, had closing the screen not
    // cancelled it.
    RealSeconds(3);
    EXPECT_EQ(ui().coin(), kept);
}

TEST_F(SpinPopupTest, TheDailySpinWorksOnceADayAndItsLookHidesWhenPressed) {
    ASSERT_TRUE(ui().can_daily_spin());
    EXPECT_TRUE(Active(ui().spin_noti));
    Open();
    EXPECT_TRUE(Active(popup().active_btn_daily));
    popup().Spin(true);
    EXPECT_FALSE(Active(popup().active_btn_daily));
    EXPECT_TRUE(popup().spinning());
    EXPECT_FALSE(ui().can_daily_spin());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store().GetInt("can_daily_spin", -1), 0);
    EXPECT_FALSE(Active(ui().spin_noti));
    UntilRest();

    // Shown again by hand, since the first press already hid it; otherwise the check after the
    // refusal would prove nothing.
    popup().active_btn_daily->SetActive(true);
    popup().Spin(true);
    EXPECT_FALSE(Active(popup().active_btn_daily)) << "hidden even when refused";
    EXPECT_FALSE(popup().spinning());
    EXPECT_EQ(Toast(), "Please come back tomorrow");
    EXPECT_EQ(ui().NotiPopup->txtNoti->color, ui().NotiPopup->successColor);

    popup().Hide();
    Open();
    EXPECT_FALSE(Active(popup().active_btn_daily));
}

TEST_F(SpinPopupTest, TheCountdownSpinComesBackLaterEachTime) {
    Open();
    const std::string first = popup().txt_free_spin->text;
    // Opening takes 0.4 s, so the clock may or may not have ticked once; both texts are accepted.
    EXPECT_TRUE(first == "FREE SPIN 05:00" || first == "FREE SPIN 04:59") << first;
    EXPECT_FALSE(Active(popup().active_btn_countdown));
    popup().FreeCountdownSpin();
    EXPECT_EQ(Toast().substr(0, 15), "Please wait 04:") << Toast();
    EXPECT_FALSE(popup().spinning());

    // Runs to half a second past the 300 s mark, counted from startup and not from the opening of
    // the screen, so time already spent is subtracted.
    engine().RunSeconds(300 - engine::Time::realtime_since_startup() + 0.5, 0.25);
    EXPECT_EQ(popup().txt_free_spin->text, "SPIN NOW");
    EXPECT_TRUE(Active(popup().active_btn_countdown));
    popup().FreeCountdownSpin();
    EXPECT_TRUE(popup().spinning());
    EXPECT_EQ(popup().txt_free_spin->text, "FREE SPIN 08:00");
    EXPECT_FALSE(Active(popup().active_btn_countdown));
    // The wait grows from 300 s to 480 s once the free spin is used, matching the "08:00" above.
    EXPECT_EQ(popup().free_spin_duration, 480);
    engine().RunSeconds(60, 0.25);
    EXPECT_EQ(popup().txt_free_spin->text.substr(0, 13), "FREE SPIN 07:") << popup().txt_free_spin->text;

    // From an hour on the hours show.
    popup().free_spin_duration = 3723 + static_cast<int>(engine::Time::realtime_since_startup()) -
                                 SpinPopup::get_free_spin_at;
    engine().RunSeconds(1.05, 0.25);
    EXPECT_EQ(popup().txt_free_spin->text.substr(0, 15), "FREE SPIN 1:02:") << popup().txt_free_spin->text;
}

TEST_F(SpinPopupTest, AFailedVideoSaysTryAgainAndDoesNotTurn) {
    Open();
    popup().VideoSpin();  // no ad facade yet
    EXPECT_EQ(Toast(), "Try again!");
    EXPECT_FALSE(popup().spinning());
    auto& ads = InstallAds();
    ads.video_succeeds = false;
    popup().VideoSpin();
    EXPECT_EQ(Toast(), "Try again!");
    EXPECT_FALSE(popup().spinning());
    // A single entry, because the first attempt was made before the ads were installed and asked
    // for no video.
    EXPECT_EQ(ads.placements, std::vector<std::string>{"video_spin"});
}

}  // namespace
