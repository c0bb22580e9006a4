/*
 * Plays through the shop popup on its two faces, heroes and vehicles: what each face shows,
 * buying, selecting, trying an item for a video, earning coins from a video, and the pictures of
 * the entries. Most steps press a button, let frames or real seconds pass, then read the toast,
 * the balance and the ownership, because the popup acts on timers. The same purchase behaves
 * differently from the home screen and during a run, so both are covered. The picture tests also
 * rely on static counters and a static cache directory, which have to be set before the shop is
 * opened.
 */
#include "game/screens/shop_popup.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/render/sprite_renderer.h"
#include "engine/render/tween_animation.h"
#include "engine/ui/image.h"
#include "game/hazards/stick_vehicle.h"
#include "game/run/ingame_popup.h"
#include "game/run/stickman.h"
#include "game/screens/button_effect_logic.h"
#include "game/screens/complete_popup.h"
#include "game/screens/home_popup.h"
#include "game/screens/level_popup.h"
#include "game/screens/pause_popup.h"
#include "game/screens/shop_pictures.h"
#include "tests/game/screens/flow_test.h"
#include "tests/support/temp_dir.h"

namespace {

using flow_test::FlowTest;
using game::ShopPopup;

/// One face of the shop, so a case can run on either.
struct FaceCase {
    const char* label;
    bool heroes;
    int item;  // a locked item with a price
    const char* unlock_toast;
    const char* select_toast;
    int rest;  // a balance left after buying `item` that reaches exactly one other item's price
    const char* question;
};

// The rest is chosen so that one more item is just affordable after the purchase. For heroes the
// balance starts at 4500 + 3000 = 7500 and falls to 3000, the price of the cheapest hero; for
// vehicles it starts at 2000 + 2500 = 4500 and falls to 2500, the price of vehicle 2. A change to
// the shop's prices means changing these rows too.
const FaceCase kFaces[] = {
    {.label = "heroes", .heroes = true, .item = 2, .unlock_toast = "Unlock this hero",
     .select_toast = "Hero selected!", .rest = 3000,
     .question = "UNLOCK HEXGUARD FOR 4500?"},
    {.label = "vehicles", .heroes = false, .item = 1, .unlock_toast = "Unlock this vehicle",
     .select_toast = "Vehicle selected!", .rest = 2500,
     .question = "UNLOCK BED FOR 2000?"},
};

class ShopPopupTest : public FlowTest {
public:
    ShopPopup& shop() { return *ui().ShopPopup; }

    // Opens the shop on one face and gives it 0.3 s of real time to appear. The overload without
    // an argument further down opens nothing; it asks whether the shop is showing.
    void Open(bool heroes) {
        if (heroes) {
            ui().ShowShopHero();
        } else {
            ui().ShowShopVehicle();
        }
        RealSeconds(0.3);
    }
    // Reads the price from the game's own data, so the balances built on it follow a price change,
    // unlike the literal numbers in kFaces.
    int Price(const FaceCase& face) const {
        const game::ShopData& data = *game::UIController::instace->ShopData;
        return face.heroes ? data.heroes.at(face.item).price : data.vehicles.at(face.item).price;
    }
    game::ButtonEffectLogic& Item(const FaceCase& face) {
        return face.heroes ? *shop().btn_heroes[face.item] : *shop().btn_vehicles[face.item];
    }
    engine::GameObject& Lock(const FaceCase& face) {
        return face.heroes ? *shop().hero_locks[face.item] : *shop().vehicle_locks[face.item];
    }
    bool Owned(const FaceCase& face) {
        return face.heroes ? ui().hero_owened(static_cast<game::hero>(face.item))
                           : ui().vehicle_owened(static_cast<game::vehicle>(face.item));
    }
    int InUse(const FaceCase& face) { return face.heroes ? ui().hero_use() : ui().vehicle_use(); }
    // True when every animation under the lock is playing. A lock with no animation at all gives
    // false and also fails the test, so an empty list cannot pass as "all playing".
    bool Wiggles(const FaceCase& face) {
        auto anims = Lock(face).GetComponentsInChildren<engine::TweenAnimation>(true);
        EXPECT_FALSE(anims.empty());
        for (auto* anim : anims) {
            if (!anim->is_playing()) return false;
        }
        return !anims.empty();
    }
    bool Open() { return shop().game_object()->active_self(); }

    /// From the home screen into level 0, the figure spawned.
    void StartRun() {
        // ASSERT macros return from the function they stand in, so this helper has to return void,
        // and a failure here leaves the helper but not the calling test.
        ASSERT_TRUE(ui().LevelPopup->PlayLevel(0));
        RealSeconds(0.5);
        ASSERT_TRUE(game::Stickman::instance);
    }
};

TEST_F(ShopPopupTest, VideoCoinOfferFollowsTheUnlockCountOfTheOpenFace) {
    struct Case {
        int hero_unlocks, vehicle_unlocks;
        const char *hero_offer, *vehicle_offer;
    };
    // The offers fit 500 + 300 for each unlock on the open face: one hero gives 800, three
    // vehicles give 1400. The second case uses different counts for the two faces, so an offer
    // taken from the wrong one would show.
    const Case cases[] = {{0, 0, "+500", "+500"}, {1, 3, "+800", "+1400"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero_offer);
        ui().set_hero_unlock_count(c.hero_unlocks);
        ui().set_vehicle_unlock_count(c.vehicle_unlocks);
        Open(true);
        EXPECT_EQ(shop().txt_video_coin->text, c.hero_offer);
        Open(false);
        EXPECT_EQ(shop().txt_video_coin->text, c.vehicle_offer);
    }
}

TEST_F(ShopPopupTest, EachFaceShowsItsPageTitleLocksPricesAndTheItemInUse) {
    // Ownership and use are written before the shop opens, so that the face is built from them.
    ui().set_vehicle_owened(game::vehicle::rocket, true);
    ui().set_vehicle_use(static_cast<int>(game::vehicle::rocket));
    Open(true);
    EXPECT_EQ(shop().txt_title->text, "HEROES SHOP");
    EXPECT_TRUE(shop().hero->active_self());
    EXPECT_FALSE(shop().vehicle->active_self());
    const game::ShopData& data = *ui().ShopData;
    for (int i = 0; i < game::kHeroCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shop().hero_locks[i]->active_self(), i != 0);
        EXPECT_EQ(shop().hero_selected[i]->active_self(), i == 0);
        if (i != 0) {
            EXPECT_EQ(shop().hero_prices[i]->text, std::to_string(data.heroes[i].price));
        }
        EXPECT_FALSE(shop().hero_names[i]->text.empty());
    }

    Open(false);
    EXPECT_EQ(shop().txt_title->text, "VEHICLES SHOP");
    EXPECT_FALSE(shop().hero->active_self());
    EXPECT_TRUE(shop().vehicle->active_self());
    const int rocket = static_cast<int>(game::vehicle::rocket);
    for (int i = 0; i < game::kVehicleCount; ++i) {
        SCOPED_TRACE(i);
        // On foot is owned by everyone from the start.
        EXPECT_EQ(shop().vehicle_locks[i]->active_self(), i != 0 && i != rocket);
        EXPECT_EQ(shop().vehicle_selected[i]->active_self(), i == rocket);
        // Prices are compared for locked vehicles only; on foot and the rocket are owned here.
        if (i != 0 && i != rocket) {
            EXPECT_EQ(shop().vehicle_prices[i]->text, std::to_string(data.vehicles[i].price));
        }
    }
}

TEST_F(ShopPopupTest, BuyingFromHomeUnlocksKeepsTheShopOpenAndTheSelection) {
    for (const FaceCase& face : kFaces) {
        SCOPED_TRACE(face.label);
        store().SetInt("coin", Price(face) + face.rest);
        Open(face.heroes);
        engine::GameObject& dot = face.heroes ? *ui().hero_noti : *ui().vehicle_noti;
        // With the price covered, the lock's animations play; the next test, one coin short,
        // expects them to be still.
        EXPECT_TRUE(Wiggles(face));
        Item(face).Press();
        RealSeconds(0.3);
        ASSERT_TRUE(shop().confirm->active_self());
        EXPECT_EQ(shop().confirm->transform()->local_scale(), engine::Vec3(1));
        EXPECT_EQ(shop().txt_confirm->text, face.question);
        shop().btn_confirm->Press();
        Frames(1);
        EXPECT_EQ(Toast(), face.unlock_toast);
        EXPECT_FALSE(shop().confirm->active_self());
        EXPECT_FALSE(Lock(face).active_self());
        EXPECT_TRUE(Owned(face));
        EXPECT_EQ(ui().coin(), face.rest);
        // The notice dot is counted again with the new balance: one item is still affordable.
        EXPECT_TRUE(dot.active_self());
        EXPECT_EQ(dot.GetComponentInChildren<engine::Text>(true)->text, "1");
        EXPECT_EQ(face.heroes ? ui().hero_unlock_count() : ui().vehicle_unlock_count(), 1);
        // Longer than the one second and the half second after which a purchase during a run
        // selects the item by itself. The item in use is still 0 afterwards, so buying from the
        // home screen does not select.
        RealSeconds(1.5);
        EXPECT_TRUE(Open());
        EXPECT_EQ(InUse(face), 0);
        // The rebuilt face wires the bought item to its selection.
        Item(face).Press();
        Frames(1);
        EXPECT_EQ(Toast(), face.select_toast);
        EXPECT_EQ(InUse(face), face.item);
        // Selecting closes the shop on a delay, so the check waits half a second.
        RealSeconds(0.5);
        EXPECT_FALSE(Open());
    }
}

TEST_F(ShopPopupTest, OneCoinShortSaysNotEnoughCoinAndChangesNothing) {
    for (const FaceCase& face : kFaces) {
        SCOPED_TRACE(face.label);
        store().SetInt("coin", Price(face) - 1);
        Open(face.heroes);
        EXPECT_FALSE(Wiggles(face));
        Item(face).Press();
        Frames(1);
        EXPECT_EQ(Toast(), "Not enough coin");
        EXPECT_FALSE(shop().confirm->active_self());
        EXPECT_FALSE(Owned(face));
        EXPECT_EQ(ui().coin(), Price(face) - 1);
        EXPECT_TRUE(Lock(face).active_self());
    }
}

TEST_F(ShopPopupTest, ABalanceThatDropsUnderThePriceBeforeTheConfirmBuysNothing) {
    const FaceCase& face = kFaces[0];
    store().SetInt("coin", Price(face));
    Open(true);
    Item(face).Press();
    RealSeconds(0.3);
    ASSERT_TRUE(shop().confirm->active_self());
    // The balance falls while the question is already on screen. The price therefore has to be
    // checked again on confirm, not just when the item is pressed, or the purchase would go
    // through one coin short.
    ui().set_coin(Price(face) - 1);
    shop().btn_confirm->Press();
    Frames(1);
    EXPECT_EQ(Toast(), "Not enough coin");
    EXPECT_FALSE(Owned(face));
    EXPECT_EQ(ui().coin(), Price(face) - 1);
    EXPECT_EQ(ui().hero_unlock_count(), 0);
}

TEST_F(ShopPopupTest, BuyingAHeroDuringPlaySelectsItOneSecondLaterOnTheLiveFigure) {
    const FaceCase& face = kFaces[0];
    store().SetInt("coin", Price(face));
    StartRun();
    ui().IngamePopup->BtnShop();
    RealSeconds(0.3);
    ASSERT_TRUE(Open());
    Item(face).Press();
    RealSeconds(0.3);
    shop().btn_confirm->Press();
    // Brackets the one-second delay: at 0.8 s after the confirm nothing is selected and the shop
    // is open, and the further 0.3 s brings the time to 1.1 s, when the hero is in use.
    RealSeconds(0.8);
    EXPECT_EQ(ui().hero_use(), 0);
    EXPECT_TRUE(Open());
    RealSeconds(0.3);
    EXPECT_EQ(ui().hero_use(), face.item);
    EXPECT_EQ(Toast(), "Hero selected!");
    game::Stickman& figure = *game::Stickman::instance;
    EXPECT_EQ(figure.setup_hero_skin, static_cast<game::hero>(face.item));
    // The figure wears the new hero's colours and attachments, and none of the old one's.
    const game::skin* look = figure.skin_data->Find(static_cast<game::hero>(face.item));
    ASSERT_NE(look, nullptr);
    // Depends on the child order of body1: child 2 must carry the sprite that takes colors[1] of
    // the look.
    auto* trunk = figure.body1->GetChild(2)->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(trunk->color(), look->colors[1]);
    // The position in this list is compared with the hero number, so the sets have to stand in the
    // order of the hero enum.
    for (std::size_t h = 0; h < figure.hero_attach_sprites.size(); ++h) {
        for (const auto& attachment : figure.hero_attach_sprites[h].attachments) {
            EXPECT_EQ(attachment->active_self(), static_cast<int>(h) == face.item) << h;
        }
    }
    RealSeconds(0.5);
    EXPECT_FALSE(Open());
}

TEST_F(ShopPopupTest, BuyingAVehicleDuringPlayRespawnsTheFigureOnItHalfASecondLater) {
    const FaceCase& face = kFaces[1];
    store().SetInt("coin", Price(face));
    StartRun();
    EXPECT_FALSE(game::StickVehicle::instance);
    ui().ShowShopVehicle();
    RealSeconds(0.3);
    Item(face).Press();
    RealSeconds(0.3);
    shop().btn_confirm->Press();
    // Brackets the half-second delay: no vehicle at 0.4 s, the bed in use at 0.6 s. Two more
    // frames then pass before the vehicle object is looked up.
    RealSeconds(0.4);
    EXPECT_EQ(ui().vehicle_use(), 0);
    EXPECT_FALSE(game::StickVehicle::instance);
    RealSeconds(0.2);
    EXPECT_EQ(ui().vehicle_use(), face.item);
    EXPECT_EQ(Toast(), "Vehicle selected!");
    Frames(2);
    ASSERT_TRUE(game::StickVehicle::instance);
    EXPECT_EQ(game::StickVehicle::instance->game_object()->name(), "bed");
    // Exactly one figure means the respawn replaced the old one instead of adding a second.
    EXPECT_EQ(engine::FindObjectsOfType<game::Stickman>().size(), 1u);
}

TEST_F(ShopPopupTest, TheRunsKeysWaitWhileTheShopCoversTheScreen) {
    StartRun();
    ui().IngamePopup->BtnShop();
    RealSeconds(0.3);
    ASSERT_TRUE(Open());
    Script("key space 0.6\nkey escape 0.1\nkey right 0.1");
    EXPECT_FALSE(ui().IngamePopup->started);
    EXPECT_FALSE(ui().PausePopup->game_object()->active_self());
    EXPECT_EQ(ui().IngamePopup->menu->active_self(), true);
    shop().Hide();
    Frames(1);
    // The same key that did nothing under the shop opens the pause screen once the shop is hidden,
    // which shows that the shop was what held it back.
    Script("key escape 0.1");
    EXPECT_TRUE(ui().PausePopup->game_object()->active_self());
}

TEST_F(ShopPopupTest, OnFootIsAlwaysOwnedAndSelectingItMakesTheNextRunOnFoot) {
    ui().set_vehicle_owened(game::vehicle::bike, true);
    ui().set_vehicle_use(static_cast<int>(game::vehicle::bike));
    Open(false);
    EXPECT_FALSE(shop().vehicle_locks[0]->active_self());
    shop().btn_vehicles[0]->Press();
    Frames(1);
    EXPECT_EQ(Toast(), "Vehicle selected!");
    // The fallback of -1 tells a stored 0, on foot, from a key that was never written.
    EXPECT_EQ(store().GetInt("vehicle_use", -1), 0);
    StartRun();
    EXPECT_FALSE(game::StickVehicle::instance);
    EXPECT_EQ(engine::FindObjectsOfType<game::Stickman>().size(), 1u);
}

TEST_F(ShopPopupTest, AHeroTrialFromHomeRunsLevelZeroOnceAndKeepsTheOwnChoice) {
    auto& ads = InstallAds();
    // Level 3 is owned and in use, so finding level_00 in the pool below proves that the trial
    // picked level zero itself and did not follow the player's choice.
    ui().set_level_use(3);
    ui().set_level_owened(3, true);
    Open(true);
    shop().btn_try_heroes[6]->Press();
    Frames(1);
    EXPECT_EQ(Toast(), "Trying this hero!");
    EXPECT_EQ(ads.placements, std::vector<std::string>{"video_try_hero"});
    EXPECT_EQ(ui().hero_try(), 6);
    EXPECT_FALSE(ui().HomePopup->game_object()->active_self());
    EXPECT_TRUE(ui().IngamePopup->game_object()->active_self());
    // The run has already started behind the shop at this point; the shop is still up at 0.5 s and
    // gone by 1.1 s.
    RealSeconds(0.5);
    EXPECT_TRUE(Open());
    ASSERT_TRUE(game::Stickman::instance);
    EXPECT_EQ(game::Stickman::instance->setup_hero_skin, game::hero::doll);
    bool level_zero = false;
    for (engine::Transform* child : ui().pool->children())
        level_zero = level_zero || child->game_object()->name() == "level_00";
    EXPECT_TRUE(level_zero);
    RealSeconds(0.6);
    EXPECT_FALSE(Open());

    // The results screen ends the trial; the own hero is worn again.
    ui().CompletePopup->Show();
    Frames(1);
    // A hero_try of 0 stands for no trial, and hero_use was not touched by it.
    EXPECT_EQ(ui().hero_try(), 0);
    EXPECT_EQ(ui().hero_use(), 0);
    EXPECT_FALSE(ui().hero_owened(game::hero::doll));
}

TEST_F(ShopPopupTest, AVehicleTrialDuringPlayReplacesTheRunWithOneOnTheVehicle) {
    auto& ads = InstallAds();
    StartRun();
    ui().ShowShopVehicle();
    RealSeconds(0.3);
    shop().btn_try_vehicles[static_cast<int>(game::vehicle::rocket)]->Press();
    Frames(1);
    EXPECT_EQ(Toast(), "Trying this vehicle!");
    EXPECT_EQ(ads.placements, std::vector<std::string>{"video_try_vehicle"});
    RealSeconds(1.5);
    ASSERT_TRUE(game::StickVehicle::instance);
    EXPECT_EQ(game::StickVehicle::instance->game_object()->name(), "rocket");
    EXPECT_EQ(engine::FindObjectsOfType<game::Stickman>().size(), 1u);
    // Counts the pool's children whose name starts with "level_"; rfind with position 0 tests the
    // start of the string only. A second match would mean that the interrupted run was left beside
    // the new one.
    int levels = 0;
    for (engine::Transform* child : ui().pool->children())
        levels += child->game_object()->name().rfind("level_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(ui().vehicle_use(), 0);
    EXPECT_FALSE(Open());
}

TEST_F(ShopPopupTest, AFailedOrMissingVideoSaysTryAgainAndChangesNothing) {
    struct Case {
        const char* label;
        bool facade;
    };
    // The case without a facade comes first, before this test has called InstallAds. Both cases
    // must end the same way: the same toast, no trial, and the 40 coins unchanged.
    for (const Case c : {Case{"no facade", false}, Case{"video fails", true}}) {
        SCOPED_TRACE(c.label);
        if (c.facade) InstallAds().video_succeeds = false;
        store().SetInt("coin", 40);
        Open(true);
        shop().btn_try_heroes[3]->Press();
        Frames(1);
        EXPECT_EQ(Toast(), "Try again!");
        shop().VideoCoin();
        Frames(1);
        EXPECT_EQ(Toast(), "Try again!");
        RealSeconds(1.5);
        EXPECT_TRUE(Open());
        EXPECT_TRUE(ui().HomePopup->game_object()->active_self());
        EXPECT_EQ(ui().hero_try(), 0);
        EXPECT_EQ(ui().coin(), 40);
    }
}

TEST_F(ShopPopupTest, VideoCoinsPayTheOfferAndReopenTheSameFace) {
    auto& ads = InstallAds();
    store().SetInt("coin", 100);
    // Three unlocks make the offer 1400, so 100 + 1400 = 1500 is expected once the coins have
    // settled.
    ui().set_vehicle_unlock_count(3);
    Open(false);
    shop().VideoCoin();
    Frames(1);
    EXPECT_EQ(Toast(), "You got 1400 coins");
    EXPECT_EQ(ads.placements, std::vector<std::string>{"video_home"});
    SettleCoins();
    EXPECT_EQ(ui().coin(), 1500);
    EXPECT_FALSE(shop().isHeroShop);
    EXPECT_TRUE(shop().vehicle->active_self());
    EXPECT_EQ(shop().txt_title->text, "VEHICLES SHOP");
}

TEST_F(ShopPopupTest, EveryEntryShowsAPictureDrawnOnceFromItsTemplate) {
    Open(true);
    // A set drops repeated paths, so its size equals the number of entries only if no two share a
    // picture.
    std::set<std::string> heroes;
    for (const auto& image : shop().hero_pictures) {
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->width(), game::ShopPictures::kSize);
        heroes.insert(image->sprite.path());
    }
    // Nine looks, nine pictures.
    EXPECT_EQ(heroes.size(), static_cast<std::size_t>(game::kHeroCount));
    Open(false);
    std::set<std::string> vehicles;
    for (const auto& image : shop().vehicle_pictures) {
        ASSERT_TRUE(image->sprite);
        vehicles.insert(image->sprite.path());
    }
    EXPECT_EQ(vehicles.size(), static_cast<std::size_t>(game::kVehicleCount));
    // On foot shows the figure in the hero in use.
    EXPECT_EQ(shop().vehicle_pictures[0]->sprite, shop().hero_pictures[0]->sprite);
    const int drawn = game::ShopPictures::drawn_count();
    // One less than heroes plus vehicles, because on foot reuses the picture of the hero in use
    // and is not drawn separately.
    EXPECT_EQ(drawn, game::kHeroCount + game::kVehicleCount - 1);
    // Both faces are opened again, and the counter must stand still: the pictures are kept, not
    // redrawn on each visit.
    Open(true);
    Open(false);
    EXPECT_EQ(game::ShopPictures::drawn_count(), drawn);
}

TEST_F(ShopPopupTest, APictureHasTheSubjectOnATransparentGround) {
    Open(true);
    engine::SurfacePtr pixels = shop().hero_pictures[1]->sprite->Rasterise(0, 0);
    ASSERT_TRUE(pixels);
    // RGBA32 fixes the byte order in memory on every platform, so the alpha of a pixel is at
    // offset 3 whatever format the picture came in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    int opaque = 0;
    const auto* p = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by width times 4, because SDL may pad them. Alpha above
        // 200 counts as opaque, which leaves out the soft edges.
        for (int x = 0; x < rgba->w; ++x) opaque += p[y * rgba->pitch + x * 4 + 3] > 200 ? 1 : 0;
    }
    // Copied out before the surface is freed, since p points into its pixels.
    const int corner_alpha = p[3];
    SDL_FreeSurface(rgba);
    EXPECT_EQ(corner_alpha, 0);
    // A standing figure fills the height and a thin share of the width.
    EXPECT_GT(opaque, game::ShopPictures::kSize * game::ShopPictures::kSize / 30);
    EXPECT_LT(opaque, game::ShopPictures::kSize * game::ShopPictures::kSize / 2);
}

TEST_F(ShopPopupTest, PictureFilesAreReusedAcrossProcessesAndNamedByContent) {
    engine::test::TempDir temp;
    const std::filesystem::path dir = temp.path() / "cache" / "shop";
    // Set before the shop opens, because opening is what draws the pictures and writes their
    // files.
    game::ShopPictures::cache_dir = dir;
    Open(true);
    // Just the hero pictures are counted, since the vehicle face has not been opened.
    EXPECT_EQ(game::ShopPictures::drawn_count(), game::kHeroCount);
    EXPECT_EQ(game::ShopPictures::loaded_count(), 0);
    const std::string first = shop().hero_pictures[4]->sprite.path();

    // A new process: nothing in memory, every picture read back from its file.
    RestartEngine();
    // Set again after the restart and before the home scene and shop open, so that the pictures
    // are looked up in the same directory.
    game::ShopPictures::cache_dir = dir;
    LoadHome();
    Open(true);
    EXPECT_EQ(game::ShopPictures::drawn_count(), 0);
    EXPECT_EQ(game::ShopPictures::loaded_count(), game::kHeroCount);
    EXPECT_EQ(shop().hero_pictures[4]->sprite.path(), first);

    // The name follows what is drawn: another look is another file, the same look the same.
    const auto& stickman = ui().LevelPopup->stickman;
    EXPECT_EQ(game::ShopPictures::HeroKey(stickman, game::hero::bat),
              game::ShopPictures::HeroKey(stickman, game::hero::bat));
    EXPECT_NE(game::ShopPictures::HeroKey(stickman, game::hero::bat),
              game::ShopPictures::HeroKey(stickman, game::hero::huk));
    // Entry 4 is the bat, and its path contains the key, which ties the file name to the look.
    EXPECT_NE(first.find(game::ShopPictures::HeroKey(stickman, game::hero::bat)),
              std::string::npos);

    // A damaged file is drawn again instead of shown.
    const std::filesystem::path file = dir / std::filesystem::path(first).filename();
    { std::ofstream(file, std::ios::trunc) << "not a picture"; }
    RestartEngine();
    game::ShopPictures::cache_dir = dir;
    LoadHome();
    Open(true);
    // The counters start from zero after a restart, so 1 means that the damaged file alone was
    // redrawn. It comes back under the same path because its look has not changed.
    EXPECT_EQ(game::ShopPictures::drawn_count(), 1);
    EXPECT_EQ(shop().hero_pictures[4]->sprite.path(), first);
    // The directory is static and would otherwise still point into this test's temporary folder
    // when later tests run.
    game::ShopPictures::cache_dir.clear();
}

}  // namespace
