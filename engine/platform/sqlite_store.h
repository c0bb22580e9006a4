#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "engine/platform/key_value_store.h"

namespace engine {

/// The saved player state: one SQLite file holding a table of key, kind and value.
///
/// Every set is its own committed transaction (WAL journal, synchronous FULL), so a kill at any
/// moment loses nothing a setter already returned from. A file found at open that cannot be used
/// (unreadable, not a database, failing `PRAGMA quick_check`, or holding another schema) is never
/// overwritten: it is renamed to `AsidePath`, one error line names both paths, and a fresh store
/// starts at the original path. When no file can be used at all (the folder cannot be created,
/// the bad file cannot be moved, another process holds it locked) the store logs an error and
/// keeps values in memory for this session only.
class SqliteStore final : public KeyValueStore {
public:
    /// Name of the store's file inside the data folder.
    static constexpr std::string_view kFileName = "store.db";

    /// Opens the store at `file`, creating it and its parent folders when missing.
    explicit SqliteStore(std::filesystem::path file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key, int default_value) const override;
    IntLookup LookupInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& default_value) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::vector<Entry> Entries() const override;

    /// The user's data folder: $XDG_DATA_HOME/rideduzu, or ~/.local/share/rideduzu when
    /// XDG_DATA_HOME is unset, empty or relative.
    static std::filesystem::path DefaultDataDir();

    /// Where an unusable store file is moved when found at local time `when`:
    /// "<file>.corrupt-YYYYMMDD-HHMMSS", or with "-1", "-2", ... appended when that name (or its
    /// "-wal", "-shm" or "-journal" companion) already exists.
    static std::filesystem::path AsidePath(const std::filesystem::path& file, const std::tm& when);

    /// The path given at construction.
    const std::filesystem::path& file() const { return file_; }
    /// Where an unusable file found at open was moved; empty when none was.
    const std::filesystem::path& moved_aside() const { return moved_aside_; }
    /// False when values live only in memory because no file could be used (already logged).
    bool persistent() const { return persistent_; }

private:
    using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    void Open();
    bool MoveAside(const std::string& reason);
    void OpenInMemory();
    bool Prepare();
    Statement PrepareOne(const char* sql);
    /// Looks `key` up and reads its value with `extract`; the default when absent or unreadable.
    template <class T, class Extract>
    T Read(const std::string& key, const T& default_value, Extract extract) const;
    /// Runs a bound write statement and resets it; logs a failure.
    void RunWrite(sqlite3_stmt* statement, const std::string& key) const;
    void LogFailure(const char* what, const std::string& key) const;

    std::filesystem::path file_;
    std::filesystem::path moved_aside_;
    bool persistent_ = true;
    // Declared before the statements so that they are finalized before it closes.
    Database db_{nullptr, &sqlite3_close_v2};
    Statement get_{nullptr, &sqlite3_finalize};
    Statement has_{nullptr, &sqlite3_finalize};
    Statement set_{nullptr, &sqlite3_finalize};
    Statement delete_{nullptr, &sqlite3_finalize};
    Statement entries_{nullptr, &sqlite3_finalize};
};

}  // namespace engine
