/*
 * Checks the saved state of the game against the key-value store beneath it, mostly by writing on
 * one side and reading on the other. The plain properties go to the store at each access, while
 * mission and achievement progress is parsed once into static records that all SavedState objects
 * share, and goes back on an explicit save. That sharing is why some tests act out a fresh process
 * between cases. The tests also pin down the exact stored text, the defaults of absent keys and
 * what becomes of values that cannot be read.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/saved_state.h"
#include "tests/support/engine_test.h"

namespace {

using game::SavedState;

// The length of the first list decides how many slots a first start creates. The other two have
// different lengths, 3 and 1, so that a count taken from the wrong list shows.
game::MissionData MissionsWithFirstList(int count) {
    game::MissionData data;
    data.missions1.resize(static_cast<std::size_t>(count));
    data.missions2.resize(3);
    data.missions3.resize(1);
    return data;
}

game::AchievementData AchievementsWith(int count) {
    game::AchievementData data;
    data.missions1.resize(static_cast<std::size_t>(count));
    return data;
}

// Gives the text of fresh progress: level 1, indices from 0 and nothing done yet. It is compared
// byte for byte, so it needs the member order and the lack of spaces that the game writes. A count
// of 0 gives {"progresses":[]}, since the comma goes in front of each item but the first.
std::string FreshText(int count) {
    std::string text = R"({"progresses":[)";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",";
        text += R"({"level":1,"index":)" + std::to_string(i) + R"(,"current":0})";
    }
    return text + "]}";
}

int ErrorLines() {
    int n = 0;
    // The comparison adds 1 for an error line and 0 for another. Only captured lines count, so
    // capturing must have been started before.
    for (const auto& line : engine::Log::Captured()) n += line.level == engine::LogLevel::Error;
    return n;
}

class SavedStateTest : public testing_support::EngineTest {
protected:
    // Tears the engine down and sets it up again within one test, which empties the store and
    // drops the static records. The state object itself outlives this, and the framework's own
    // final TearDown matches the last SetUp.
    void FreshProcess() {
        TearDown();
        SetUp();
    }
    SavedState state;
};

struct EdgeCase {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    std::function<void(SavedState&, engine::MemoryStore&)> check;
};

TEST_F(SavedStateTest, EdgeCasesOfTheStoredState) {
    const EdgeCase kCases[] = {
        {"an empty store reads the defaults and writes nothing",
         {},
         [](SavedState& s, engine::MemoryStore& store) {
             EXPECT_EQ(s.coin(), 0);
             EXPECT_EQ(s.best_score(), 0);
             EXPECT_EQ(s.sound(), 1);
             EXPECT_EQ(s.music(), 1);
             EXPECT_EQ(s.hero_use(), 0);
             EXPECT_EQ(s.vehicle_use(), static_cast<int>(game::vehicle::none));
             for (int i = 0; i < game::kHeroCount; ++i) {
                 EXPECT_EQ(s.hero_owened(static_cast<game::hero>(i)), i == 0) << "hero " << i;
             }
             for (int i = 0; i < game::kVehicleCount; ++i) {
                 EXPECT_EQ(s.vehicle_owened(static_cast<game::vehicle>(i)), i == 0)
                     << "vehicle " << i;
             }
             EXPECT_TRUE(s.level_owened(0));
             EXPECT_FALSE(s.level_owened(1));
             EXPECT_FALSE(s.can_daily_spin());
             EXPECT_FALSE(s.vibrate());
             // Catches a getter that would store its default as a side effect of reading.
             EXPECT_TRUE(store.Entries().empty());
         }},
        {"coin -50 stores 0",
         {{"coin", 120}},
         [](SavedState& s, engine::MemoryStore& store) {
             s.set_coin(-50);
             // The fallback of -1 tells a stored 0 from a missing key, which the getter cannot do,
             // as it reads 0 for both.
             EXPECT_EQ(store.GetInt("coin", -1), 0);
             EXPECT_EQ(s.coin(), 0);
         }},
        {"value 0 is owned with no key",
         {},
         [](SavedState& s, engine::MemoryStore& store) {
             EXPECT_TRUE(s.hero_owened(game::hero::spider));
             EXPECT_TRUE(s.vehicle_owened(game::vehicle::none));
             EXPECT_TRUE(s.level_owened(0));
             // Ownership of value 0 is a rule of the getter, not a key written at some earlier
             // moment.
             EXPECT_FALSE(store.HasKey("hero_owened0"));
             EXPECT_FALSE(store.HasKey("vehicle_owened0"));
             EXPECT_FALSE(store.HasKey("level_owened0"));
         }},
        {"value 0 is owned without consulting the store",
         {{"hero_owened0", 0}, {"vehicle_owened0", 0}, {"level_owened0", 0}},
         [](SavedState& s, engine::MemoryStore&) {
             // The planted zeros would read as not owned if the getter looked at them.
             EXPECT_TRUE(s.hero_owened(game::hero::spider));
             EXPECT_TRUE(s.vehicle_owened(game::vehicle::none));
             EXPECT_TRUE(s.level_owened(0));
         }},
        {"first start with 6 missions stores 6 fresh slots",
         {},
         [](SavedState& s, engine::MemoryStore& store) {
             s.LoadProgressRecords(MissionsWithFirstList(6), AchievementsWith(2));
             // Spelled out in full, this text checks the stored form without relying on FreshText.
             EXPECT_EQ(store.GetString("mission_pref_string", ""),
                       R"({"progresses":[{"level":1,"index":0,"current":0},)"
                       R"({"level":1,"index":1,"current":0},{"level":1,"index":2,"current":0},)"
                       R"({"level":1,"index":3,"current":0},{"level":1,"index":4,"current":0},)"
                       R"({"level":1,"index":5,"current":0}]})");
             EXPECT_EQ(store.GetString("achievement_pref_string", ""), FreshText(2));
             ASSERT_TRUE(SavedState::mission_pref);
             EXPECT_EQ(SavedState::mission_pref->progresses.size(), 6u);
             ASSERT_TRUE(SavedState::achievement_pref);
             EXPECT_EQ(SavedState::achievement_pref->progresses.size(), 2u);
         }},
        {"first start makes the free daily spin available",
         {},
         [](SavedState& s, engine::MemoryStore& store) {
             // The login day defaults to -1, so the first check sees a change to day 5 and grants
             // the spin.
             EXPECT_TRUE(s.CheckDayChange(5));
             EXPECT_EQ(store.GetInt("can_daily_spin", -1), 1);
             EXPECT_EQ(store.GetInt("login_day", -1), 5);
         }},
        {"the same day of a later month leaves a used spin used",
         {{"login_day", 5}, {"can_daily_spin", 0}},
         [](SavedState& s, engine::MemoryStore& store) {
             // The return value says whether a spin is available, not whether the day changed. The
             // day number alone is compared, so day 5 of another month counts as the same day and
             // the used spin stays used.
             EXPECT_FALSE(s.CheckDayChange(5));
             EXPECT_EQ(store.GetInt("can_daily_spin", -1), 0);
             EXPECT_EQ(store.GetInt("login_day", -1), 5);
         }},
        {"the same day of a later month leaves an unused spin available",
         {{"login_day", 5}, {"can_daily_spin", 1}},
         [](SavedState& s, engine::MemoryStore& store) {
             // Again no change of day, yet the result is true, because the unused spin is still
             // there.
             EXPECT_TRUE(s.CheckDayChange(5));
             EXPECT_EQ(store.GetInt("can_daily_spin", -1), 1);
         }},
        {"a different day grants the spin again",
         {{"login_day", 5}, {"can_daily_spin", 0}},
         [](SavedState& s, engine::MemoryStore& store) {
             EXPECT_TRUE(s.CheckDayChange(6));
             EXPECT_EQ(store.GetInt("can_daily_spin", -1), 1);
             EXPECT_EQ(store.GetInt("login_day", -1), 6);
         }},
    };
    // The order matters: a fresh process first, as it empties the store, then the planted values,
    // then the check. The values go into the store directly, past the setters and their rules.
    for (const EdgeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        FreshProcess();
        for (const auto& [key, value] : c.stored) store().SetInt(key, value);
        c.check(state, store());
    }
}

// Ties a key and its default to the getter and setter as member pointers, so that one loop can
// test them all. A new integer property needs a row in the table below to be covered.
struct IntProperty {
    const char* key;
    int fallback;
    int (SavedState::*get)() const;
    void (SavedState::*set)(int);
};

TEST_F(SavedStateTest, EveryPropertyUsesItsKeyAndDefault) {
    const IntProperty kInts[] = {
        {"coin", 0, &SavedState::coin, &SavedState::set_coin},
        {"best_score", 0, &SavedState::best_score, &SavedState::set_best_score},
        {"sound", 1, &SavedState::sound, &SavedState::set_sound},
        {"music", 1, &SavedState::music, &SavedState::set_music},
        {"hero_use", 0, &SavedState::hero_use, &SavedState::set_hero_use},
        {"hero_try", 0, &SavedState::hero_try, &SavedState::set_hero_try},
        {"hero_unlock_count", 0, &SavedState::hero_unlock_count,
         &SavedState::set_hero_unlock_count},
        {"vehicle_use", 0, &SavedState::vehicle_use, &SavedState::set_vehicle_use},
        {"vehicle_try", 0, &SavedState::vehicle_try, &SavedState::set_vehicle_try},
        {"vehicle_unlock_count", 0, &SavedState::vehicle_unlock_count,
         &SavedState::set_vehicle_unlock_count},
        {"level_use", 0, &SavedState::level_use, &SavedState::set_level_use},
        {"level_try", 0, &SavedState::level_try, &SavedState::set_level_try},
        {"level_count_play", 0, &SavedState::level_count_play, &SavedState::set_level_count_play},
        {"level_count_unlock", 0, &SavedState::level_count_unlock,
         &SavedState::set_level_count_unlock},
        {"mission_completed_count", 0, &SavedState::mission_completed_count,
         &SavedState::set_mission_completed_count},
        {"login_day", -1, &SavedState::login_day, &SavedState::set_login_day},
        {"day_claimed", -1, &SavedState::day_claimed, &SavedState::set_day_claimed},
        {"day_count_from_install", -1, &SavedState::day_count_from_install,
         &SavedState::set_day_count_from_install},
    };
    for (const IntProperty& p : kInts) {
        SCOPED_TRACE(p.key);
        // The default is read before anything is written. Then 37 goes in through the setter and
        // is read raw, and 41 goes in raw and is read through the getter, which fails if the two
        // use different keys or the getter keeps an old value.
        EXPECT_EQ((state.*p.get)(), p.fallback);
        (state.*p.set)(37);
        EXPECT_EQ(store().GetInt(p.key, -99), 37);
        store().SetInt(p.key, 41);
        EXPECT_EQ((state.*p.get)(), 41);
    }

    EXPECT_EQ(state.mission_pref_string(), "");
    state.set_mission_pref_string("m");
    EXPECT_EQ(store().GetString("mission_pref_string", ""), "m");
    EXPECT_EQ(state.achievement_pref_string(), "");
    state.set_achievement_pref_string("a");
    EXPECT_EQ(store().GetString("achievement_pref_string", ""), "a");
}

TEST_F(SavedStateTest, FlagsReadTheirOwnRuleAndStoreOneOrZero) {
    // can_daily_spin is true only for 1; rate_use for anything but 0.
    const std::pair<int, bool> kDaily[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    // Values other than 0 and 1 tell the two rules apart: a stored 2 or -1 reads false here and
    // true for rate_use below.
    for (auto [stored, want] : kDaily) {
        store().SetInt("can_daily_spin", stored);
        EXPECT_EQ(state.can_daily_spin(), want) << stored;
    }
    const std::pair<int, bool> kRate[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (auto [stored, want] : kRate) {
        store().SetInt("rate_use", stored);
        EXPECT_EQ(state.rate_use(), want) << stored;
    }
    state.set_can_daily_spin(true);
    EXPECT_EQ(store().GetInt("can_daily_spin", -1), 1);
    state.set_can_daily_spin(false);
    EXPECT_EQ(store().GetInt("can_daily_spin", -1), 0);
    state.set_rate_use(true);
    EXPECT_EQ(store().GetInt("rate_use", -1), 1);
    EXPECT_FALSE(store().HasKey("vibrate"));
}

TEST_F(SavedStateTest, OwnershipKeysAreThePrefixAndTheValueDigits) {
    state.set_hero_owened(game::hero::panther, true);
    state.set_vehicle_owened(game::vehicle::truck_vip, true);
    state.set_level_owened(12, true);
    // The number in the key is the enumeration value, 3 for panther and 14 for truck_vip, so
    // reordering an enumeration would reassign what players already own.
    EXPECT_EQ(store().GetInt("hero_owened3", 0), 1);
    EXPECT_EQ(store().GetInt("vehicle_owened14", 0), 1);
    EXPECT_EQ(store().GetInt("level_owened12", 0), 1);
    EXPECT_TRUE(state.hero_owened(game::hero::panther));
    EXPECT_FALSE(state.hero_owened(game::hero::bat));
    EXPECT_TRUE(state.vehicle_owened(game::vehicle::truck_vip));
    EXPECT_FALSE(state.vehicle_owened(game::vehicle::truck));
    EXPECT_TRUE(state.level_owened(12));
    // The key of level 1 is the beginning of the key of level 12 and must still be told apart from
    // it.
    EXPECT_FALSE(state.level_owened(1));

    // Ownership is never taken back, and only a stored 1 means owned.
    state.set_hero_owened(game::hero::panther, false);
    EXPECT_EQ(store().GetInt("hero_owened3", 0), 1);
    store().SetInt("hero_owened5", 2);
    EXPECT_FALSE(state.hero_owened(game::hero::huk));
}

// Records each call of the hook together with the coin count stored at that moment, which shows on
// which side of the write the hook runs.
class CoinProbe : public SavedState {
public:
    struct Call {
        int new_value;
        int stored_then;
    };
    std::vector<Call> calls;

protected:
    // coin() reads the store, which still has the old value here. An override must not call
    // set_coin, since that would enter the hook again.
    void OnCoinWrite(int new_value) override { calls.push_back({new_value, coin()}); }
};

TEST_F(SavedStateTest, CoinHookSeesTheClampedValueBeforeItIsStored) {
    CoinProbe probe;
    store().SetInt("coin", 30);
    // Going from 30 to 100, the hook sees 100 with 30 stored. Then -5 is clamped first, so the
    // hook sees 0 with 100 stored and not the -5.
    probe.set_coin(100);
    probe.set_coin(-5);
    ASSERT_EQ(probe.calls.size(), 2u);
    EXPECT_EQ(probe.calls[0].new_value, 100);
    EXPECT_EQ(probe.calls[0].stored_then, 30);
    EXPECT_EQ(probe.calls[1].new_value, 0);
    EXPECT_EQ(probe.calls[1].stored_then, 100);
    EXPECT_EQ(store().GetInt("coin", -1), 0);
}

TEST_F(SavedStateTest, UnreadableProgressIsKeptAsideAndRebuilt) {
    // The texts fail at different depths, from broken syntax to a number out of range. 4294967296
    // is 2 to the power of 32: its low 32 bits are all 0, so a plain narrowing would silently turn
    // it into 0.
    const char* kBadTexts[] = {
        R"({"progresses":[{"level":1)",                 // cut off
        "not json at all",                              //
        R"({"progresses":5})",                          // wrong type of the list
        R"({"progresses":[3]})",                        // an item that is no object
        R"({"progresses":[{"level":"1","index":0}]})",  // a member of the wrong type
        R"({"progresses":[{"current":1.5}]})",          // not a whole number
        R"({"progresses":[{"current":4294967296}]})",   // beyond 32 bits
        "[]",                                           // not an object
        "null",                                         //
    };
    for (const char* bad : kBadTexts) {
        SCOPED_TRACE(bad);
        // Records load once per process, so without this the second text would never be parsed.
        FreshProcess();
        engine::Log::StartCapture();
        engine::Log::SetEnabled(false);  // the expected error lines are captured, not printed
        store().SetString("mission_pref_string", bad);
        state.LoadProgressRecords(MissionsWithFirstList(3), AchievementsWith(2));
        // The bad text is copied unchanged to the .corrupt key, so nothing is lost, while the main
        // key gets fresh slots made from the game data, three here.
        EXPECT_EQ(store().GetString("mission_pref_string.corrupt", ""), bad);
        EXPECT_EQ(store().GetString("mission_pref_string", ""), FreshText(3));
        ASSERT_TRUE(SavedState::mission_pref);
        EXPECT_EQ(SavedState::mission_pref->progresses.size(), 3u);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_FALSE(store().HasKey("achievement_pref_string.corrupt"));
    }

    // Now the achievement text alone is bad, an object where the list belongs. The two records
    // recover separately, so no copy of the mission text is made.
    FreshProcess();
    engine::Log::SetEnabled(false);
    store().SetString("achievement_pref_string", R"({"progresses":{}})");
    state.LoadProgressRecords(MissionsWithFirstList(3), AchievementsWith(2));
    EXPECT_EQ(store().GetString("achievement_pref_string.corrupt", ""), R"({"progresses":{}})");
    EXPECT_EQ(store().GetString("achievement_pref_string", ""), FreshText(2));
    EXPECT_FALSE(store().HasKey("mission_pref_string.corrupt"));
}

TEST_F(SavedStateTest, MissingMembersReadAsDefaults) {
    // An absent member reads as 0, and that includes level, although a fresh slot starts at level
    // 1; the item {} therefore gives 0, 0, 0. Members that the records do not have, such as note
    // and version, are passed over without an error.
    const std::string text = R"({"progresses":[{"index":2},{"level":1,"current":7},{},)"
                             R"({"level":2,"index":1,"current":3,"note":"kept"}],"version":1})";
    engine::Log::StartCapture();
    store().SetString("mission_pref_string", text);
    store().SetString("achievement_pref_string", "{}");
    state.LoadProgressRecords(MissionsWithFirstList(3), AchievementsWith(2));
    ASSERT_TRUE(SavedState::mission_pref);
    const std::vector<game::mission_item_pref> want = {
        {.level = 0, .index = 2, .current = 0},
        {.level = 1, .index = 0, .current = 7},
        {.level = 0, .index = 0, .current = 0},
        {.level = 2, .index = 1, .current = 3},
    };
    EXPECT_EQ(SavedState::mission_pref->progresses, want);
    ASSERT_TRUE(SavedState::achievement_pref);
    // An object without a list is readable: it gives an empty list, not the two fresh slots that a
    // missing key would give.
    EXPECT_TRUE(SavedState::achievement_pref->progresses.empty());
    // A readable text is neither rewritten nor set aside.
    EXPECT_EQ(store().GetString("mission_pref_string", ""), text);
    EXPECT_EQ(store().GetString("achievement_pref_string", ""), "{}");
    EXPECT_FALSE(store().HasKey("mission_pref_string.corrupt"));
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(SavedStateTest, RecordsLoadOncePerProcess) {
    store().SetString("mission_pref_string",
                      R"({"progresses":[{"level":1,"index":0,"current":4}]})");
    state.LoadProgressRecords(MissionsWithFirstList(3), AchievementsWith(2));
    // Keeps the pointer for comparison. The stored count is then changed from 4 to 9 behind the
    // record's back; a second load that read the store again would show the 9.
    const auto first = SavedState::mission_pref;
    store().SetString("mission_pref_string",
                      R"({"progresses":[{"level":1,"index":0,"current":9}]})");

    SavedState another_controller;
    another_controller.LoadProgressRecords(MissionsWithFirstList(3), AchievementsWith(2));
    EXPECT_EQ(SavedState::mission_pref, first);
    EXPECT_EQ(SavedState::mission_pref->progresses.at(0).current, 4);

    // A restart drops the records but keeps the store, unlike FreshProcess, so the next load finds
    // the 9 written earlier.
    RestartEngine();
    EXPECT_FALSE(SavedState::mission_pref);
    EXPECT_FALSE(SavedState::achievement_pref);
    state.LoadProgressRecords(MissionsWithFirstList(3), AchievementsWith(2));
    EXPECT_EQ(SavedState::mission_pref->progresses.at(0).current, 9);
}

TEST_F(SavedStateTest, SavingWritesTheWholeRecordCompactly) {
    // A save before a load must do nothing; writing an empty record here would wipe progress that
    // is already stored.
    state.SaveMissionPref();
    state.SaveAchievementPref();
    EXPECT_FALSE(store().HasKey("mission_pref_string"));  // nothing loaded, nothing written
    EXPECT_FALSE(store().HasKey("achievement_pref_string"));

    state.LoadProgressRecords(MissionsWithFirstList(2), AchievementsWith(1));
    // The change is made in the shared record, and the store sees it at the save. The -3 is stored
    // as it is; progress is not clamped as coins are.
    SavedState::mission_pref->progresses[1].current = 42;
    SavedState::achievement_pref->progresses[0].current = -3;
    state.SaveMissionPref();
    state.SaveAchievementPref();
    EXPECT_EQ(store().GetString("mission_pref_string", ""),
              R"({"progresses":[{"level":1,"index":0,"current":0},)"
              R"({"level":1,"index":1,"current":42}]})");
    EXPECT_EQ(store().GetString("achievement_pref_string", ""),
              R"({"progresses":[{"level":1,"index":0,"current":-3}]})");
}

TEST_F(SavedStateTest, SlotsFindTheirGoals) {
    const game::MissionData missions = MissionsWithFirstList(2);
    struct Lookup {
        int level, index;
        const game::mission* want;
    };
    // Level 1 to 3 selects the list and index the goal in it. With lists of 2, 3 and 1 goals,
    // index 2 is the last of the second list but one past the end of the first. A level or index
    // out of range gives null, and so does -1.
    const Lookup kLookups[] = {
        {1, 1, &missions.missions1[1]},
        {2, 2, &missions.missions2[2]},
        {3, 0, &missions.missions3[0]},
        {1, 2, nullptr},
        {1, -1, nullptr},
        {0, 0, nullptr},
        {4, 0, nullptr},
    };
    for (const Lookup& l : kLookups) {
        EXPECT_EQ(missions.MissionOf({.level = l.level, .index = l.index}), l.want)
            << "level " << l.level << " index " << l.index;
    }
    const game::AchievementData achievements = AchievementsWith(2);
    // Achievements have one list, so the level plays no part: level 3 with index 1 still finds the
    // second goal.
    EXPECT_EQ(achievements.MissionOf({.level = 3, .index = 1}), &achievements.missions1[1]);
    EXPECT_EQ(achievements.MissionOf({.level = 1, .index = 2}), nullptr);
}

TEST_F(SavedStateTest, PropertiesListEverythingAsTheGameReadsIt) {
    state.set_hero_owened(game::hero::bat, true);
    state.set_level_owened(2, true);
    // The argument is the number of levels to list, so level_owened gets entries 0 to 2. Bat,
    // value 4, shows as true beside hero 0, which is owned by rule.
    const nlohmann::ordered_json p = state.Properties(3);
    EXPECT_EQ(p["sound"], 1);
    EXPECT_EQ(p["login_day"], -1);
    EXPECT_EQ(p["vibrate"], false);
    EXPECT_EQ(p["hero_owened"], nlohmann::ordered_json(
                                    {true, false, false, false, true, false, false, false, false}));
    EXPECT_EQ(p["vehicle_owened"].size(), 17u);
    EXPECT_EQ(p["level_owened"], nlohmann::ordered_json({true, false, true}));
    EXPECT_EQ(p.size(), 26u);  // the 23 scalar properties and the 3 ownership arrays
}

}  // namespace

namespace {

// A stored value that is not a usable int (an edited save: text, or a number SQLite keeps
// past int's range) is reported once, kept under KEY.corrupt and read as the default; the
// next write stores a sound value again.
TEST_F(SavedStateTest, AnUnusableStoredNumberIsKeptAsideAndReadAsTheDefault) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<int(SavedState&)> read;
        int want;
    };
    // The rows use different keys, so they do not disturb one another in a store that is not
    // emptied between them. 9999999999 is beyond the largest 32-bit int, 2147483647, and must give
    // the default rather than a cut-down number.
    const Case kCases[] = {
        {"coin", "abc", [](SavedState& s) { return s.coin(); }, 0},
        {"sound", "1e30", [](SavedState& s) { return s.sound(); }, 1},
        {"level_count_play", "9999999999", [](SavedState& s) { return s.level_count_play(); }, 0},
        {"login_day", "", [](SavedState& s) { return s.login_day(); }, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        store().SetString(c.key, c.stored);
        engine::Log::StartCapture();
        // The first read reports the value, copies it aside and removes the key. The second finds
        // no key and quietly returns the default, which is why two reads leave one error line.
        EXPECT_EQ(c.read(state), c.want);
        EXPECT_EQ(c.read(state), c.want);
        EXPECT_EQ(ErrorLines(), 1) << "reported once";
        ASSERT_FALSE(engine::Log::Captured().empty());
        EXPECT_NE(engine::Log::Captured().back().text.find(std::string("saved ") + c.key + " holds '" + c.stored + "'"),
                  std::string::npos)
            << engine::Log::Captured().back().text;
        EXPECT_EQ(store().GetString(std::string(c.key) + ".corrupt", "?"), c.stored);
        EXPECT_FALSE(store().HasKey(c.key));
        engine::Log::StopCapture();
    }
    // The new write fills the main key again and does not touch the copy made in the first round
    // of the loop.
    state.set_coin(40);
    EXPECT_EQ(state.coin(), 40);
    EXPECT_EQ(store().GetString("coin.corrupt", ""), "abc") << "the kept value stays";
}

}  // namespace
