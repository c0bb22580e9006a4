/*
 * Maps typed properties onto keys of the engine's key-value store and keeps the mission and
 * achievement progress as shared records in memory. Plain properties go to the store on every
 * call. Progress is parsed by LoadProgressRecords, changed in memory by its users, and reaches the
 * store again only through SaveMissionPref and SaveAchievementPref.
 */
#include "game/data/saved_state.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace game {

namespace {

constexpr const char* kMissionPrefKey = "mission_pref_string";
constexpr const char* kAchievementPrefKey = "achievement_pref_string";
constexpr const char* kCorruptSuffix = ".corrupt";

// The prefix and the number are joined without a separator: "level_owened" and 12 give
// "level_owened12".
std::string OwnedKey(const char* prefix, int value) {
    return prefix + std::to_string(value);
}

std::vector<mission_item_pref> FreshProgresses(const std::vector<mission>& first_list) {
    std::vector<mission_item_pref> progresses;
    progresses.reserve(first_list.size());
    for (std::size_t i = 0; i < first_list.size(); ++i) {
        progresses.push_back({.level = 1, .index = static_cast<int>(i), .current = 0});
    }
    return progresses;
}

// Reads one progress record from the store, creating it on the first start.
std::vector<mission_item_pref> LoadRecord(engine::KeyValueStore& store, const std::string& key,
                                          const std::vector<mission>& first_list) {
    const std::string text = store.GetString(key, "");
    // A key that was never stored and a stored empty text are treated alike: both lead to a fresh
    // record without an error.
    if (!text.empty()) {
        // A readable record is returned as it stands, with its own number of slots. It is not
        // matched against `first_list`, so entries added to that list later get no slot here, and
        // "{}" gives an empty record.
        if (auto parsed = ParseProgressRecord(text)) return *std::move(parsed);
        // Damaged progress is kept for a human to look at rather than silently overwritten.
        store.SetString(key + kCorruptSuffix, text);
        engine::Log::Error(
            "{} is not a readable progress record; kept it under {}{} and started "
            "a fresh record",
            key, key, kCorruptSuffix);
    }
    // Reached on a first start or after damaged text. In the second case the copy has already been
    // written, so storing the fresh record under `key` does not lose the old text.
    std::vector<mission_item_pref> fresh = FreshProgresses(first_list);
    store.SetString(key, ProgressRecordToJson(fresh));
    return fresh;
}

}  // namespace

// Looked up on each call rather than held, so the properties follow whichever engine is current.
engine::KeyValueStore& SavedState::store() {
    return engine::Engine::current()->store();
}

int SavedState::coin() const {
    return store().GetInt("coin", 0);
}
void SavedState::set_coin(int value) {
    // The order of these steps matters: clamping first gives the hook the value that will really
    // be stored, and calling the hook before the write lets it still read the old balance. With 30
    // coins, set_coin(-5) calls OnCoinWrite(0) while coin() returns 30, then stores 0.
    value = std::max(value, 0);
    OnCoinWrite(value);
    store().SetInt("coin", value);
}

int SavedState::best_score() const {
    return store().GetInt("best_score", 0);
}
// Stores the value as given, without comparing it to the old best, so the caller must do that
// first.
void SavedState::set_best_score(int value) {
    store().SetInt("best_score", value);
}
int SavedState::sound() const {
    return store().GetInt("sound", 1);
}
void SavedState::set_sound(int value) {
    store().SetInt("sound", value);
}
int SavedState::music() const {
    return store().GetInt("music", 1);
}
void SavedState::set_music(int value) {
    store().SetInt("music", value);
}

// The number is returned as stored, with no check that it lies below kHeroCount.
int SavedState::hero_use() const {
    return store().GetInt("hero_use", 0);
}
// Ownership is not consulted here; hero_owened is a separate question for the caller.
void SavedState::set_hero_use(int value) {
    store().SetInt("hero_use", value);
}
int SavedState::hero_try() const {
    return store().GetInt("hero_try", 0);
}
void SavedState::set_hero_try(int value) {
    store().SetInt("hero_try", value);
}
int SavedState::hero_unlock_count() const {
    return store().GetInt("hero_unlock_count", 0);
}
void SavedState::set_hero_unlock_count(int value) {
    store().SetInt("hero_unlock_count", value);
}

int SavedState::vehicle_use() const {
    return store().GetInt("vehicle_use", 0);
}
void SavedState::set_vehicle_use(int value) {
    store().SetInt("vehicle_use", value);
}
int SavedState::vehicle_try() const {
    return store().GetInt("vehicle_try", 0);
}
void SavedState::set_vehicle_try(int value) {
    store().SetInt("vehicle_try", value);
}
int SavedState::vehicle_unlock_count() const {
    return store().GetInt("vehicle_unlock_count", 0);
}
void SavedState::set_vehicle_unlock_count(int value) {
    store().SetInt("vehicle_unlock_count", value);
}

int SavedState::level_use() const {
    return store().GetInt("level_use", 0);
}
void SavedState::set_level_use(int value) {
    store().SetInt("level_use", value);
}
int SavedState::level_try() const {
    return store().GetInt("level_try", 0);
}
void SavedState::set_level_try(int value) {
    store().SetInt("level_try", value);
}
int SavedState::level_count_play() const {
    return store().GetInt("level_count_play", 0);
}
void SavedState::set_level_count_play(int value) {
    store().SetInt("level_count_play", value);
}
int SavedState::level_count_unlock() const {
    return store().GetInt("level_count_unlock", 0);
}
void SavedState::set_level_count_unlock(int value) {
    store().SetInt("level_count_unlock", value);
}
int SavedState::mission_completed_count() const {
    return store().GetInt("mission_completed_count", 0);
}
void SavedState::set_mission_completed_count(int value) {
    store().SetInt("mission_completed_count", value);
}

std::string SavedState::mission_pref_string() const {
    return store().GetString(kMissionPrefKey, "");
}
// Changes only the stored text. A record already loaded in `mission_pref` stays as it was, and the
// next SaveMissionPref overwrites this text with it.
void SavedState::set_mission_pref_string(const std::string& value) {
    store().SetString(kMissionPrefKey, value);
}
std::string SavedState::achievement_pref_string() const {
    return store().GetString(kAchievementPrefKey, "");
}
void SavedState::set_achievement_pref_string(const std::string& value) {
    store().SetString(kAchievementPrefKey, value);
}

bool SavedState::can_daily_spin() const {
    // Exactly 1 counts as available, whereas rate_use accepts any non-zero value; the setters
    // write only 1 or 0, for which both tests agree.
    return store().GetInt("can_daily_spin", 0) == 1;
}
void SavedState::set_can_daily_spin(bool value) {
    store().SetInt("can_daily_spin", value ? 1 : 0);
}
int SavedState::login_day() const {
    // -1 is no day of a month, so the first CheckDayChange on an empty store sees a change and
    // grants the spin.
    return store().GetInt("login_day", -1);
}
void SavedState::set_login_day(int value) {
    store().SetInt("login_day", value);
}
bool SavedState::rate_use() const {
    return store().GetInt("rate_use", 0) != 0;
}
void SavedState::set_rate_use(bool value) {
    store().SetInt("rate_use", value ? 1 : 0);
}
int SavedState::day_claimed() const {
    return store().GetInt("day_claimed", -1);
}
void SavedState::set_day_claimed(int value) {
    store().SetInt("day_claimed", value);
}
int SavedState::day_count_from_install() const {
    // Read every frame by the daily gift's opener: a key made once, not a string per call.
    static const std::string kKey = "day_count_from_install";
    return store().GetInt(kKey, -1);
}
void SavedState::set_day_count_from_install(int value) {
    store().SetInt("day_count_from_install", value);
}

bool SavedState::hero_owened(hero value) const {
    const int v = static_cast<int>(value);
    return v == 0 || store().GetInt(OwnedKey("hero_owened", v), 0) == 1;
}
void SavedState::set_hero_owened(hero value, bool /*owned*/) {
    store().SetInt(OwnedKey("hero_owened", static_cast<int>(value)), 1);
}
bool SavedState::vehicle_owened(vehicle value) const {
    const int v = static_cast<int>(value);
    return v == 0 || store().GetInt(OwnedKey("vehicle_owened", v), 0) == 1;
}
void SavedState::set_vehicle_owened(vehicle value, bool /*owned*/) {
    store().SetInt(OwnedKey("vehicle_owened", static_cast<int>(value)), 1);
}
bool SavedState::level_owened(int index) const {
    return index == 0 || store().GetInt(OwnedKey("level_owened", index), 0) == 1;
}
void SavedState::set_level_owened(int index, bool /*owned*/) {
    store().SetInt(OwnedKey("level_owened", index), 1);
}

void SavedState::LoadProgressRecords(const MissionData& missions,
                                     const AchievementData& achievements) {
    // Registered before the records are filled, so a loaded record can always be dropped again by
    // a static reset.
    RegisterStaticResets();
    // The two records are tested separately, and one that is already loaded is kept. A second
    // controller therefore shares the progress in memory, including changes not yet saved, instead
    // of replacing it with the stored text.
    if (!mission_pref) {
        mission_pref = std::make_shared<game::mission_pref>();
        mission_pref->progresses = LoadRecord(store(), kMissionPrefKey, missions.missions1);
    }
    if (!achievement_pref) {
        achievement_pref = std::make_shared<game::achievement_pref>();
        achievement_pref->progresses =
            LoadRecord(store(), kAchievementPrefKey, achievements.missions1);
    }
}

void SavedState::SaveMissionPref() {
    // Writes all slots at once; changes made to the record in memory are lost at exit unless this
    // runs after them.
    if (mission_pref) set_mission_pref_string(ProgressRecordToJson(mission_pref->progresses));
}

void SavedState::SaveAchievementPref() {
    if (achievement_pref) {
        set_achievement_pref_string(ProgressRecordToJson(achievement_pref->progresses));
    }
}

bool SavedState::CheckDayChange(int day_of_month) {
    // The comparison must come before set_login_day below, or no change would ever be seen. With
    // 14 stored, a call with 15 sets the flag, returns true and stores 15. A second call with 15
    // leaves the flag alone, so an unused spin stays available and a used one is not granted
    // again.
    if (day_of_month != login_day()) set_can_daily_spin(true);
    const bool show_spin_dot = can_daily_spin();
    set_login_day(day_of_month);
    return show_spin_dot;
}

nlohmann::ordered_json SavedState::Properties(int level_count) const {
    // Values are read through the getters, not as raw keys, so the dump shows defaults and the
    // always-owned entry 0 even on an empty store.
    nlohmann::ordered_json p;
    p["coin"] = coin();
    p["best_score"] = best_score();
    p["sound"] = sound();
    p["music"] = music();
    p["vibrate"] = vibrate();
    p["hero_use"] = hero_use();
    p["hero_try"] = hero_try();
    p["hero_unlock_count"] = hero_unlock_count();
    p["vehicle_use"] = vehicle_use();
    p["vehicle_try"] = vehicle_try();
    p["vehicle_unlock_count"] = vehicle_unlock_count();
    p["level_use"] = level_use();
    p["level_try"] = level_try();
    p["level_count_play"] = level_count_play();
    p["level_count_unlock"] = level_count_unlock();
    p["mission_completed_count"] = mission_completed_count();
    p["mission_pref_string"] = mission_pref_string();
    p["achievement_pref_string"] = achievement_pref_string();
    p["can_daily_spin"] = can_daily_spin();
    p["login_day"] = login_day();
    p["rate_use"] = rate_use();
    p["day_claimed"] = day_claimed();
    p["day_count_from_install"] = day_count_from_install();
    // The reference points at the new member inside `p`. ordered_json keeps its members in a
    // vector, so adding another key may move them; each array is therefore filled before the next
    // key is added.
    auto& heroes = p["hero_owened"] = nlohmann::ordered_json::array();
    for (int i = 0; i < kHeroCount; ++i) heroes.push_back(hero_owened(static_cast<hero>(i)));
    auto& vehicles = p["vehicle_owened"] = nlohmann::ordered_json::array();
    for (int i = 0; i < kVehicleCount; ++i) {
        vehicles.push_back(vehicle_owened(static_cast<vehicle>(i)));
    }
    auto& levels = p["level_owened"] = nlohmann::ordered_json::array();
    // The caller supplies the number of levels; 0 gives an empty array.
    for (int i = 0; i < level_count; ++i) levels.push_back(level_owened(i));
    return p;
}

void SavedState::RegisterStaticResets() {
    // Only the shared pointers are dropped. The stored text remains, so the next
    // LoadProgressRecords parses it again, and code still holding an old pointer keeps the old
    // record.
    engine::RegisterStaticReset("game.SavedState.progress_records", [] {
        mission_pref.reset();
        achievement_pref.reset();
    });
}

}  // namespace game
