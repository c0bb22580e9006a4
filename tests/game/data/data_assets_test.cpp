/*
 * Tests the game's data tables in two ways. The first tests write small JSON files into a
 * temporary assets root and compare the error messages of loading them, or fill a table in memory
 * and call its lookups. The later ones load the real data files and hold their content to rules of
 * balance, readability and completeness. Both work through an asset root and cache that are shared
 * state, so the fixture switches the root on the first write and puts it back at the end.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/layers.h"
#include "game/data/achievement_data.h"
#include "game/data/body_parts.h"
#include "game/data/data_assets.h"
#include "game/data/hero_skin.h"
#include "game/data/layer_define.h"
#include "game/data/layer_table.h"
#include "game/data/mission_data.h"
#include "game/data/shop_data.h"
#include "game/data/stickman_posture.h"
#include "tests/support/engine_test.h"

namespace {

using game::hero;
using game::stick_posture;
using game::vehicle;
using nlohmann::json;

class DataAssetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterDataAssets();
    }
    void TearDown() override {
        // An empty path means that no temporary root was made. Otherwise the root goes back to
        // "assets" before the directory is deleted, so that the next test does not look for its
        // files in a directory that is gone.
        if (!temp_root_.empty()) {
            engine::Assets::SetRoot("assets");
            std::filesystem::remove_all(temp_root_);
        }
        EngineTest::TearDown();
    }
    // Writes a file into a temporary assets root (made on first use).
    void Write(const std::string& path, const json& content) {
        if (temp_root_.empty()) {
            // The process id and the test name keep apart the directories of test processes
            // running side by side. Later calls in the same test reuse the directory, so writing a
            // path twice replaces the first file.
            temp_root_ = std::filesystem::temp_directory_path() /
                         ("rideduzu_data_" + std::to_string(::getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(temp_root_);
            engine::Assets::SetRoot(temp_root_);
        }
        std::filesystem::create_directories((temp_root_ / path).parent_path());
        std::ofstream(temp_root_ / path) << content.dump(2);
        // The temporary stream has closed the file by now. Without the clearing, a second load of
        // the same path in one test could return the table read before the rewrite.
        engine::Assets::ClearCache();
    }
    std::filesystem::path temp_root_;
};

// Builds rows in enumeration order whose price is their own position, so a price read back tells
// which row was taken: bat, value 4, costs 4. Counts other than 9 and 17 give the faulty tables.
json ShopJson(int heroes, int vehicles) {
    json shop = {{"heroes", json::array()}, {"vehicles", json::array()}};
    for (int i = 0; i < heroes; ++i) {
        shop["heroes"].push_back({{"hero", engine::EnumNames<hero>().NameOf(i)}, {"price", i}});
    }
    for (int i = 0; i < vehicles; ++i) {
        shop["vehicles"].push_back(
            {{"vehicle", engine::EnumNames<vehicle>().NameOf(i)}, {"price", i}});
    }
    return shop;
}

json Colors(int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back("#102030");
    return list;
}

json Eulers(int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back({0, 0, 10 * i});
    return list;
}

template <class T>
std::vector<std::string> LoadErrors(const std::string& path) {
    // The messages are returned for an exact comparison, so an additional complaint fails a test
    // as much as a missing one.
    engine::AssetErrors errors;
    auto table = engine::Assets::Load<T>(path, errors);
    EXPECT_TRUE(table) << path;  // a shape error still yields the table
    return errors.messages();
}

using Messages = std::vector<std::string>;

TEST_F(DataAssetsTest, ShapeErrorsNameTheFileAndTheEntry) {
    Write("data/shop_data.json", ShopJson(9, 16));
    EXPECT_EQ(
        LoadErrors<game::ShopData>("data/shop_data.json"),
        Messages{"data/shop_data.json: vehicles: 16 entries, one per vehicle value needs 17"});

    Write("data/shop_data.json", ShopJson(8, 17));
    EXPECT_EQ(LoadErrors<game::ShopData>("data/shop_data.json"),
              Messages{"data/shop_data.json: heroes: 8 entries, one per hero value needs 9"});

    // The counts are right here but a name is out of place: row 3 now says bat, as row 4 does. One
    // message comes back, for the row that disagrees with its position.
    json swapped = ShopJson(9, 17);
    swapped["heroes"][3]["hero"] = "bat";
    Write("data/shop_data.json", swapped);
    EXPECT_EQ(LoadErrors<game::ShopData>("data/shop_data.json"),
              Messages{"data/shop_data.json: heroes[3].hero: is bat, but position 3 belongs to "
                       "panther"});

    // The iron row has its 14 colours and passes, so the expected index is 1. Heroes without a
    // skin draw no complaint at load.
    Write("data/hero_skin.json", {{"skins",
                                   {{{"hero", "iron"}, {"colors", Colors(14)}},
                                    {{"hero", "bat"}, {"colors", Colors(13)}}}}});
    EXPECT_EQ(LoadErrors<game::HeroSkin>("data/hero_skin.json"),
              Messages{"data/hero_skin.json: skins[1].colors: 13 entries for bat, one per body "
                       "part needs 14"});

    Write("data/stickman_posture.json",
          {{"postures", {{{"name", "pose1"}, {"eulers", Eulers(15)}}}}});
    EXPECT_EQ(LoadErrors<game::StickmanPosture>("data/stickman_posture.json"),
              Messages{"data/stickman_posture.json: postures[0].eulers: 15 entries for pose1, "
                       "one per body part needs 14"});

    // The sound goal stands before the bad one, which makes the expected index 1, not 0. The empty
    // third list is accepted.
    const json goal = {{"name", "flip"}, {"at_once", false}, {"target", 3}, {"reward", 50}};
    json bad_goal = goal;
    bad_goal["target"] = -5;
    Write("data/mission_data.json",
          {{"missions1", {goal}}, {"missions2", {goal, bad_goal}}, {"missions3", json::array()}});
    EXPECT_EQ(LoadErrors<game::MissionData>("data/mission_data.json"),
              Messages{"data/mission_data.json: missions2[1].target: -5 is negative; a goal "
                       "needs a target of 0 or more"});

    Write("data/achievement_data.json", {{"missions1", {bad_goal}}});
    EXPECT_EQ(LoadErrors<game::AchievementData>("data/achievement_data.json"),
              Messages{"data/achievement_data.json: missions1[0].target: -5 is negative; a goal "
                       "needs a target of 0 or more"});

    // One load collects several faults. The first row's number is out of range, and the third
    // repeats both the number and the name of the second, which gives two messages for that row.
    Write("data/layers.json", {{"layers",
                                {{{"layer", 40}, {"name", "far"}},
                                 {{"layer", 9}, {"name", "stickman"}},
                                 {{"layer", 9}, {"name", "stickman"}}}}});
    EXPECT_EQ(LoadErrors<game::LayerTable>("data/layers.json"),
              (Messages{"data/layers.json: layers[0].layer: 40 is outside 0..31",
                        "data/layers.json: layers[2].layer: layer 9 is named twice",
                        "data/layers.json: layers[2].name: 'stickman' names two layers"}));
}

TEST_F(DataAssetsTest, FirstMatchingSkinWinsAndNoneMeansNoRecolouring) {
    game::HeroSkin table;
    table.skins = {{.hero = hero::bat, .name = "A", .colors = {engine::Color::Black()}},
                   {.hero = hero::iron, .name = "B", .colors = {}},
                   {.hero = hero::bat, .name = "C", .colors = {engine::Color::White()}}};
    // Rows 0 and 2 both belong to bat. Comparing addresses rather than contents proves which of
    // them was found.
    EXPECT_EQ(table.Find(hero::bat), &table.skins[0]);
    EXPECT_EQ(table.Find(hero::iron), &table.skins[1]);
    EXPECT_EQ(table.Find(hero::doll), nullptr);
}

TEST_F(DataAssetsTest, FirstMatchingPostureWinsAndNoneFoundAppliesNothing) {
    game::StickmanPosture table;
    table.postures = {{.name = stick_posture::pose1, .eulers = {}},
                      {.name = stick_posture::ride_bed, .eulers = {}},
                      {.name = stick_posture::pose1, .eulers = {engine::Vec3(0, 0, 5)}}};
    EXPECT_EQ(table.Find(stick_posture::pose1), &table.postures[0]);
    EXPECT_EQ(table.Find(stick_posture::ride_bed), &table.postures[1]);
    EXPECT_EQ(table.Find(stick_posture::none), nullptr);
    // The value none gets no special treatment: the search that just returned null finds it once a
    // row has that name. The search is repeated after the append because growing the vector may
    // move its rows.
    table.postures.push_back({.name = stick_posture::none, .eulers = {}});
    EXPECT_EQ(table.Find(stick_posture::none), &table.postures[3]);
}

TEST_F(DataAssetsTest, ShopRowsArePositional) {
    Write("data/shop_data.json", ShopJson(9, 17));
    auto shop = engine::Assets::Load<game::ShopData>("data/shop_data.json");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->HeroEntry(hero::bat).price, 4);
    EXPECT_EQ(shop->VehicleEntry(vehicle::truck).price, 13);
    EXPECT_EQ(shop->VehicleEntry(vehicle::none).price, 0);

    // A list shorter than its enumeration stops the reader that indexes past its end.
    game::ShopData short_shop = *shop;
    // Sixteen vehicles leave positions 0 to 15 and four heroes 0 to 3, so deadtruck at 16 and bat
    // at 4 fall just past the end. The cut is made in a copy; the loaded table stays whole.
    short_shop.vehicles.resize(16);
    short_shop.heroes.resize(4);
    EXPECT_THROW(short_shop.VehicleEntry(vehicle::deadtruck), std::out_of_range);
    EXPECT_THROW(short_shop.HeroEntry(hero::bat), std::out_of_range);
}

// --------------------------------------------------------------- the real data files

template <class T>
std::shared_ptr<const T> LoadReal(const char* path) {
    // Nothing is written in the tests that use this, so the root is still the normal one. A
    // message fails the test but the table is returned all the same, and the callers assert it
    // before they read it.
    engine::AssetErrors errors;
    auto table = engine::Assets::Load<T>(path, errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors.messages());
    return table;
}

TEST_F(DataAssetsTest, ShopPricesRiseWithDesirability) {
    auto shop = LoadReal<game::ShopData>(game::ShopData::kPath);
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->heroes.size(), 9u);
    ASSERT_EQ(shop->vehicles.size(), 17u);
    EXPECT_EQ(shop->HeroEntry(hero::spider).price, 0);
    EXPECT_EQ(shop->VehicleEntry(vehicle::none).price, 0);
    // Position 0 is free in both lists, so the price limits start at 1. Each hero must also cost
    // more than the one before, which rules out two heroes at one price; vehicles have no such
    // rule between neighbours.
    for (int i = 1; i < game::kHeroCount; ++i) {
        const int price = shop->heroes[static_cast<std::size_t>(i)].price;
        EXPECT_GE(price, 2000) << i;
        EXPECT_LE(price, 50000) << i;
        EXPECT_GT(price, shop->heroes[static_cast<std::size_t>(i - 1)].price) << i;
    }
    for (int i = 1; i < game::kVehicleCount; ++i) {
        const int price = shop->vehicles[static_cast<std::size_t>(i)].price;
        EXPECT_GE(price, 2000) << i;
        EXPECT_LE(price, 50000) << i;
    }
    auto price = [&](vehicle v) { return shop->VehicleEntry(v).price; };
    // The VIP and rocket versions cost more than what they improve on.
    EXPECT_GT(price(vehicle::bike_vip), price(vehicle::bike));
    EXPECT_GT(price(vehicle::motobike_vip), price(vehicle::motobike));
    EXPECT_GT(price(vehicle::truck_vip), price(vehicle::truck));
    EXPECT_GT(price(vehicle::rocket), price(vehicle::bike_vip));
    EXPECT_GT(price(vehicle::rocketcar), price(vehicle::motobike_vip));
    EXPECT_GT(price(vehicle::rockettruck), price(vehicle::truck_vip));
}

void ExpectSensibleGoals(const std::vector<game::mission>& list, const char* name,
                         std::size_t at_least) {
    // The trace adds the list's name to a failure below, which would otherwise look alike for the
    // four lists checked here.
    SCOPED_TRACE(name);
    EXPECT_GE(list.size(), at_least);
    for (const game::mission& m : list) {
        EXPECT_GT(m.target, 0);
        // A typical run earns 10 to 60 coins: a goal is worth a few runs, not hundreds.
        EXPECT_GE(m.reward, 30);
        EXPECT_LE(m.reward, 1000);
    }
}

TEST_F(DataAssetsTest, MissionsAndAchievementsCoverEveryGoalKind) {
    auto missions = LoadReal<game::MissionData>(game::MissionData::kPath);
    auto achievements = LoadReal<game::AchievementData>(game::AchievementData::kPath);
    ASSERT_TRUE(missions && achievements);
    ExpectSensibleGoals(missions->missions1, "missions1", 8);
    ExpectSensibleGoals(missions->missions2, "missions2", 8);
    ExpectSensibleGoals(missions->missions3, "missions3", 8);
    ExpectSensibleGoals(achievements->missions1, "achievements", 12);

    // Repeated names collapse in the set, so its size reaches kMissionNameCount only when that
    // many different kinds occur. Twelve goals with one kind used twice would count 11.
    std::set<game::mission_name> kinds;
    bool once = false, cumulative = false;
    for (const game::mission& m : achievements->missions1) {
        kinds.insert(m.name);
        (m.at_once ? once : cumulative) = true;
    }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(game::kMissionNameCount));
    EXPECT_TRUE(once);
    EXPECT_TRUE(cumulative);
    // The flags are made anew for each list, so a list that lacks one sort of goal cannot be
    // covered by another that has it.
    for (const auto* list : {&missions->missions1, &missions->missions2, &missions->missions3}) {
        bool list_once = false, list_cumulative = false;
        for (const game::mission& m : *list) (m.at_once ? list_once : list_cumulative) = true;
        EXPECT_TRUE(list_once && list_cumulative);
    }
}

// Gives the straight-line distance of two colours on a scale of 0 to 255 per channel, ignoring
// alpha; the components are fractions of 1. Black to white is 255 * sqrt(3), about 442, and a
// difference of 0.2 in red alone is 51.
double Distance(const engine::Color& a, const engine::Color& b) {
    return 255.0 * std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                             (a.b - b.b) * (a.b - b.b));
}

TEST_F(DataAssetsTest, EveryHeroHasItsOwnReadableColours) {
    auto skins = LoadReal<game::HeroSkin>(game::HeroSkin::kPath);
    ASSERT_TRUE(skins);
    ASSERT_EQ(skins->skins.size(), 9u);
    // Typical daytime backgrounds of the levels.
    const engine::Color sky = *engine::Color::Parse("#87ceeb");
    const engine::Color grass = *engine::Color::Parse("#5b8c3a");
    for (int h = 0; h < game::kHeroCount; ++h) {
        const game::skin* s = skins->Find(static_cast<hero>(h));
        ASSERT_NE(s, nullptr) << h;
        // Find returns the first match, so getting row h for hero h means that no earlier row has
        // that hero. With nine rows for nine heroes this excludes duplicates as well as gaps.
        EXPECT_EQ(s, &skins->skins[static_cast<std::size_t>(h)]) << "one skin per hero, in order";
        ASSERT_EQ(s->colors.size(), 14u);
        for (std::size_t part = 0; part < s->colors.size(); ++part) {
            SCOPED_TRACE(std::string(engine::EnumNames<hero>().NameOf(h)) + " " +
                         std::string(game::kBodyPartNames[part]));
            const engine::Color& c = s->colors[part];
            EXPECT_EQ(c.a, 1.0f);
            EXPECT_GE(Distance(c, sky), 48.0);
            EXPECT_GE(Distance(c, grass), 48.0);
        }
        // Looking back at earlier heroes covers each pair once, 36 pairs for nine heroes. Whole
        // lists are compared, so two heroes may share some colours but not all 14.
        for (int other = 0; other < h; ++other) {
            EXPECT_NE(s->colors, skins->skins[static_cast<std::size_t>(other)].colors)
                << h << " looks like " << other;
        }
    }
}

TEST_F(DataAssetsTest, EveryPostureIsDefinedOnceWithFourDistinctStances) {
    auto table = LoadReal<game::StickmanPosture>(game::StickmanPosture::kPath);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->postures.size(), 19u);
    for (int p = 0; p < game::kStickPostureCount; ++p) {
        const game::Posture* posture = table->Find(static_cast<stick_posture>(p));
        ASSERT_NE(posture, nullptr) << engine::EnumNames<stick_posture>().NameOf(p);
        ASSERT_EQ(posture->eulers.size(), 14u);
        for (const engine::Vec3& e : posture->eulers) {
            EXPECT_EQ(e.x, 0.0f);
            EXPECT_EQ(e.y, 0.0f);
            EXPECT_LE(std::abs(e.z), 360.0f);
        }
    }
    const stick_posture kStances[] = {stick_posture::pose1, stick_posture::pose2,
                                      stick_posture::pose3, stick_posture::pose4};
    for (stick_posture a : kStances) {
        for (stick_posture b : kStances) {
            // Skips a stance paired with itself and the mirrored pairs, which leaves 6 of the 16
            // combinations.
            if (a >= b) continue;
            float widest = 0;
            for (std::size_t i = 0; i < 14; ++i) {
                // Takes the largest difference found in a single part. One part 30 degrees apart
                // is enough to count two stances as distinct, however alike the others are.
                widest = std::max(
                    widest, std::abs(table->Find(a)->eulers[i].z - table->Find(b)->eulers[i].z));
            }
            EXPECT_GE(widest, 30.0f) << static_cast<int>(a) << " vs " << static_cast<int>(b);
        }
    }
}

TEST_F(DataAssetsTest, LayerNamesAgreeWithTheLayerNumbers) {
    // Plants a name that the data file is not expected to hold. It reads back empty further down,
    // which proves that loading clears older names rather than adding to them.
    engine::Layers::SetName(20, "left over");
    ASSERT_TRUE(game::LoadLayerNames());
    const std::pair<const char*, int> kLayers[] = {
        {game::kLayerDefault, 0},
        {game::kLayerUI, 5},
        {game::kLayerMapObject, static_cast<int>(game::LayerDefine::MapObject)},
        {game::kLayerStickman, 9},
        {game::kLayerGround, static_cast<int>(game::LayerDefine::Ground)},
        {game::kLayerTriggers, static_cast<int>(game::LayerDefine::Triggers)},
        {game::kLayerVehicle, 12},
        {game::kLayerDebris, 13},
        {game::kLayerEnemy, static_cast<int>(game::LayerDefine::Enemy)},
    };
    for (auto [name, layer] : kLayers) EXPECT_EQ(engine::Layers::NameToLayer(name), layer) << name;
    EXPECT_EQ(engine::Layers::LayerToName(20), "");
    EXPECT_EQ(static_cast<int>(game::LayerDefine::Ground), 10);
    // Layer names are static state, so they are dropped here to leave nothing behind for the next
    // test.
    engine::Layers::Reset();
}

}  // namespace
