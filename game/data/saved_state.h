#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/key_value_store.h"
#include "game/data/achievement_data.h"
#include "game/data/achievement_pref.h"
#include "game/data/hero.h"
#include "game/data/mission_data.h"
#include "game/data/mission_pref.h"
#include "game/data/vehicle.h"

namespace game {

/// Everything the game remembers between launches, as typed properties over the engine's
/// key-value store (Engine::current()->store(), so an engine must exist). Every read goes to
/// the store and every write goes through at once; nothing is cached, except the mission and
/// achievement progress, which is parsed once per process into the static records below.
///
/// The game controller UIController derives from this class; other components reach the
/// properties through `UIController::instace`.
class SavedState {
public:
    SavedState() = default;
    virtual ~SavedState() = default;

    /// Coin balance ("coin", default 0). A negative write stores 0; OnCoinWrite runs first.
    int coin() const;
    void set_coin(int value);
    /// Best damage score of any run, truncated ("best_score", default 0).
    int best_score() const;
    void set_best_score(int value);
    /// Sound effects: 1 on, 0 off ("sound", default 1).
    int sound() const;
    void set_sound(int value);
    /// Music: 1 on, 0 off ("music", default 1).
    int music() const;
    void set_music(int value);
    /// Not stored; always false.
    bool vibrate() const { return false; }

    /// Hero chosen for play, a `hero` value ("hero_use", default 0).
    int hero_use() const;
    void set_hero_use(int value);
    /// Hero granted for one trial run; 0 = no trial ("hero_try", default 0).
    int hero_try() const;
    void set_hero_try(int value);
    /// Heroes bought in the shop ("hero_unlock_count", default 0).
    int hero_unlock_count() const;
    void set_hero_unlock_count(int value);
    /// Vehicle chosen for play, a `vehicle` value; 0 = on foot ("vehicle_use", default 0).
    int vehicle_use() const;
    void set_vehicle_use(int value);
    /// Vehicle granted for one trial run; 0 = no trial ("vehicle_try", default 0).
    int vehicle_try() const;
    void set_vehicle_try(int value);
    /// Vehicles bought in the shop ("vehicle_unlock_count", default 0).
    int vehicle_unlock_count() const;
    void set_vehicle_unlock_count(int value);
    /// Owned level last chosen in the level list ("level_use", default 0).
    int level_use() const;
    void set_level_use(int value);
    /// Level granted for one trial run; 0 = no trial ("level_try", default 0).
    int level_try() const;
    void set_level_try(int value);
    /// Runs set up so far, replays and trials included ("level_count_play", default 0).
    int level_count_play() const;
    void set_level_count_play(int value);
    /// Levels bought ("level_count_unlock", default 0).
    int level_count_unlock() const;
    void set_level_count_unlock(int value);
    /// Mission rewards claimed ("mission_completed_count", default 0).
    int mission_completed_count() const;
    void set_mission_completed_count(int value);
    /// JSON text of the mission progress ("mission_pref_string", default empty).
    std::string mission_pref_string() const;
    void set_mission_pref_string(const std::string& value);
    /// JSON text of the achievement progress ("achievement_pref_string", default empty).
    std::string achievement_pref_string() const;
    void set_achievement_pref_string(const std::string& value);
    /// The free daily spin is available: true when "can_daily_spin" holds 1 (default false).
    /// Written as 1 or 0.
    bool can_daily_spin() const;
    void set_can_daily_spin(bool value);
    /// Day of the month (1..31) of the last controller start ("login_day", default -1).
    int login_day() const;
    void set_login_day(int value);
    /// The player pressed the rate button: true when "rate_use" is not 0 (default false).
    /// Written as 1 or 0.
    bool rate_use() const;
    void set_rate_use(bool value);
    /// Day number of the daily reward last claimed ("day_claimed", default -1).
    int day_claimed() const;
    void set_day_claimed(int value);
    /// Day number counted from install ("day_count_from_install", default -1); no rule of the
    /// game reads or writes it yet.
    int day_count_from_install() const;
    void set_day_count_from_install(int value);

    /// Ownership, stored under "hero_owened" + the value's digits ("hero_owened3"). Hero 0 is
    /// always owned without consulting the store. The setter stores 1 whatever `owned` says:
    /// ownership is never taken back.
    bool hero_owened(hero value) const;
    void set_hero_owened(hero value, bool owned);
    /// As hero_owened, under "vehicle_owened"; vehicle 0 (`none`) is always owned.
    bool vehicle_owened(vehicle value) const;
    void set_vehicle_owened(vehicle value, bool owned);
    /// As hero_owened, under "level_owened" + the level index; level 0 is always owned.
    bool level_owened(int index) const;
    void set_level_owened(int index, bool owned);

    /// Loaded mission progress, shared by every controller of the process; empty until the
    /// first LoadProgressRecords.
    static inline std::shared_ptr<game::mission_pref> mission_pref;
    /// Loaded achievement progress; as mission_pref.
    static inline std::shared_ptr<game::achievement_pref> achievement_pref;

    /// Loads each record that is not loaded yet (so only the first call of a process reads the
    /// store). With no stored text, a fresh record gets one slot per entry of the first list
    /// (missions1 of `missions`, missions1 of `achievements`) with level 1, index = position
    /// and current 0, and is stored at once. A stored text that cannot be read (not JSON, or a
    /// member of the wrong type) is kept under its key + ".corrupt", logged as an error and
    /// replaced by a fresh record, so neither a crash nor a silent loss of the old text.
    void LoadProgressRecords(const MissionData& missions, const AchievementData& achievements);
    /// Stores the whole mission record under "mission_pref_string"; nothing when not loaded.
    void SaveMissionPref();
    /// Stores the whole achievement record under "achievement_pref_string"; nothing when not
    /// loaded.
    void SaveAchievementPref();

    /// The day-change check of a controller start, run before the records load: a day of the
    /// month other than `login_day` makes the daily spin available; the day is then stored as
    /// `login_day`. Only the day is compared, so the same day of a later month grants nothing.
    /// Returns whether the daily-spin dot shows (`can_daily_spin`).
    bool CheckDayChange(int day_of_month);

    /// Every property as the game reads it, defaults included, in table order; ownership as
    /// arrays by value (heroes, vehicles, then `level_count` levels). For the script runner's
    /// dump.
    nlohmann::ordered_json Properties(int level_count) const;

    /// Registers the reset of the static records with engine::RegisterStaticReset, so that
    /// tests can simulate a fresh process. Called by RegisterDataComponents and by
    /// LoadProgressRecords; calling it again is harmless.
    static void RegisterStaticResets();

protected:
    /// Runs on every coin write with the value about to be stored (after clamping), while the
    /// store still holds the old balance. The controller makes the coin panel count from there.
    virtual void OnCoinWrite(int /*new_value*/) {}

    static engine::KeyValueStore& store();
};

}  // namespace game
