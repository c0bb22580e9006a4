/*
 * Checks the shipped level list and level files as plain JSON, without building a scene. Read
 * parses a file, Walk visits its nodes, and Facts reduces a level to the few figures the tests
 * compare. The tests take the number of levels from LevelPopup::prices and derive each file name
 * from the index, so a level added to the table is looked for under its numbered name.
 */
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "game/screens/level_popup.h"

namespace {

using nlohmann::json;

// A missing or malformed file makes json::parse throw, which fails the test that asked for it.
json Read(const std::string& asset) {
    std::ifstream in(engine::Assets::root() / asset);
    return json::parse(in);
}

// Every node of a template, depth first, with the templates it copies.
void Walk(const json& node, const std::function<void(const json&)>& visit) {
    visit(node);
    for (const auto& child : node.value("children", json::array())) Walk(child, visit);
}

// What one level file says about itself. Templates are recorded by name and not opened, so a
// hazard nested inside another template does not count.
struct LevelFacts {
    bool player_position = false;
    int zoomout_zones = 0;
    int damage = 0;
    // A set, so ten saws in a level still count as one kind.
    std::set<std::string> templates;
};

LevelFacts Facts(const json& level) {
    LevelFacts f;
    Walk(level, [&f](const json& node) {
        if (node.value("name", "") == "player_position") f.player_position = true;
        if (node.value("tag", "") == "damage") ++f.damage;
        if (node.contains("template")) f.templates.insert(node["template"].get<std::string>());
        // The other facts are gathered above this return; only nodes tagged zoomout go on to have
        // their components examined.
        if (node.value("tag", "") != "zoomout") return;
        for (const auto& c : node.value("components", json::array())) {
            // The tag alone is not enough: a zoomout node without a trigger component adds
            // nothing, and one with two triggers adds two.
            if (c.value("is_trigger", false)) ++f.zoomout_zones;
        }
    });
    return f;
}

class LevelContentTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Assets::SetRoot("assets"); }
};

// The list, the price table and the level files agree: one card per level, level_00 to level_20
// in order, each with a name of its own.
TEST_F(LevelContentTest, TheListShowsEveryLevelInPriceOrderWithItsOwnName) {
    const json popup = Read("templates/screens/level_popup.json");
    // The component is picked by position, so its type is checked before its fields are trusted to
    // be the list's.
    const json& list = popup["components"][1];
    ASSERT_EQ(list.value("type", ""), "LevelPopup");
    const std::size_t count = game::LevelPopup::prices.size();
    ASSERT_EQ(count, 21u);
    // Fatal, unlike the size checks below, because the loop indexes this array up to count.
    ASSERT_EQ(list["level_templates"].size(), count);
    for (const char* field : {"level_locks", "level_prices", "btn_levels", "btn_tries"}) {
        EXPECT_EQ(list[field].size(), count) << field;
    }
    std::set<std::string> titles;
    for (std::size_t i = 0; i < count; ++i) {
        // The index is padded to two digits: 7 gives levels/level_07.json and 20 gives
        // levels/level_20.json.
        EXPECT_EQ(list["level_templates"][i], fmt::format("levels/level_{:02d}.json", i));
        EXPECT_TRUE(std::filesystem::exists(engine::Assets::root() / fmt::format("levels/level_{:02d}.json", i))) << i;
    }
    Walk(popup, [&titles](const json& node) {
        if (!node.contains("template") || node["template"] != "templates/screens/level_card.json") return;
        const std::string title = node["override"]["title"]["Text"].value("text", "");
        EXPECT_FALSE(title.empty()) << node.value("name", "?");
        // insert reports false for a title already in the set. A repeat also leaves the set short,
        // so the final count check fails as well.
        EXPECT_TRUE(titles.insert(title).second) << "two cards are called " << title;
    });
    EXPECT_EQ(titles.size(), count);
}

// A run needs its start marker, a zone where the camera pulls back and something that breaks
// bones on touch.
TEST_F(LevelContentTest, EveryLevelHasItsStartZoomZoneAndDamage) {
    for (std::size_t i = 0; i < game::LevelPopup::prices.size(); ++i) {
        const std::string file = fmt::format("levels/level_{:02d}.json", i);
        // Each level is judged on its own, and the failed expectations name the file, so one run
        // lists the gaps of all levels.
        const LevelFacts f = Facts(Read(file));
        EXPECT_TRUE(f.player_position) << file << ": no player_position";
        EXPECT_GE(f.zoomout_zones, 1) << file << ": no zoom-out zone (a trigger tagged zoomout)";
        EXPECT_GE(f.damage, 1) << file << ": nothing tagged damage";
    }
}

// Each hazard the levels can hold is placed in at least one level, and the dearest levels
// combine the most kinds.
TEST_F(LevelContentTest, EveryHazardIsPlacedAndTheLastLevelCombinesTheMost) {
    const std::vector<std::string> hazards = {
        "templates/hazards/bow.json",           "templates/hazards/bow_blunt.json",
        "templates/hazards/wall_arrow_hor.json", "templates/hazards/wall_arrow_ver.json",
        "templates/hazards/arrow_auto.json",    "templates/hazards/bomb_reactive.json",
        "templates/hazards/bomb_timed.json",    "templates/hazards/missile.json",
        "templates/hazards/missile_launcher.json", "templates/hazards/meteor.json",
        "templates/hazards/meteor_shower.json", "templates/hazards/ironman.json",
        "templates/hazards/venom_spaceship.json", "templates/props/saw.json",
        "templates/props/hammer.json",          "templates/props/boost_pad.json",
        "templates/props/wind_zone.json",       "templates/props/sliding_platform.json",
        "templates/props/button_door.json"};
    // Gathers the templates of all levels together, while the kinds are counted afresh for each
    // level.
    std::set<std::string> placed;
    std::size_t most = 0, last = 0;
    const std::size_t count = game::LevelPopup::prices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const LevelFacts f = Facts(Read(fmt::format("levels/level_{:02d}.json", i)));
        std::size_t kinds = 0;
        for (const auto& t : f.templates) {
            // rfind with start 0 matches only at the beginning, so this is a prefix test. Any
            // template from these two folders counts as a kind, even one absent from the list
            // above.
            if (t.rfind("templates/hazards/", 0) == 0 || t.rfind("templates/props/", 0) == 0) ++kinds;
        }
        placed.insert(f.templates.begin(), f.templates.end());
        most = std::max(most, kinds);
        if (i + 1 == count) last = kinds;
    }
    for (const auto& h : hazards) EXPECT_TRUE(placed.count(h)) << h << " is in no level";
    // A tie passes: if the last level holds 8 kinds and another also holds 8, most is 8 and equals
    // last.
    EXPECT_EQ(last, most) << "the last level holds fewer kinds of hazard than another";
}

}  // namespace
