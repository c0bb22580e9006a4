/*
 * Keeps ints and strings under text keys in a single SQLite table, and decides at construction
 * which database the session uses. Open runs OpenChecked, whose status picks the path: Ready hands
 * over the connection, Unusable goes through MoveAside and one second attempt, and Busy or a
 * further failure leads to OpenInMemory. Prepare then compiles the statements that the getters and
 * setters share, so it must follow each change of db_. Each accessor binds its key, steps its
 * statement and lets StatementUse reset it before the next call. An accessor whose statement is
 * null returns its default or does nothing.
 */
#include "engine/platform/sqlite_store.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// "RDZU": marks the file as ours, so that another program's database is never taken for a store.
constexpr int kApplicationId = 0x52445A55;
// OpenChecked accepts only this exact version, so raising it makes existing stores count as
// unusable and they are moved aside.
constexpr int kSchemaVersion = 1;
// SQLite keeps this text in sqlite_master and OpenChecked compares it character for character, so
// even a changed space makes existing stores fail the check. WITHOUT ROWID also keeps an automatic
// primary key index out of sqlite_master, which is why exactly one object is expected there. The
// value column has no declared type, so an int stays an integer and a string stays text.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
// Run in order on an empty database. The pragmas spell out kApplicationId and kSchemaVersion,
// since pragmas take no bound parameters.
constexpr std::array<const char*, 5> kCreateSchema = {"BEGIN IMMEDIATE", kCreateTable,
                                                      "PRAGMA application_id = 1380211285",
                                                      "PRAGMA user_version = 1", "COMMIT"};
static_assert(kApplicationId == 1380211285);
static_assert(kSchemaVersion == 1);

// These numbers are written into every row, so giving one a new meaning would misread stores that
// already exist.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

// A second game instance may hold the write lock for a moment; waiting beats giving up.
constexpr int kBusyTimeoutMs = 2000;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// The difference between the two failures decides the fate of the file: Unusable lets Open rename
// it, while Busy leaves it in place for the process that is using it.
enum class OpenStatus { Ready, Unusable, Busy };

// The connection is set only when status is Ready; Failed closes it and fills in the reason for
// the other two.
struct Opened {
    Database db{nullptr, &sqlite3_close_v2};
    OpenStatus status = OpenStatus::Ready;
    std::string reason;
};

// Extended result codes keep the primary code in the low byte. SQLITE_BUSY_SNAPSHOT, for example,
// is 517, and 517 & 0xff gives 5, which is SQLITE_BUSY.
bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Taking the reason as a std::string matters: callers pass sqlite3_errmsg, whose text belongs to
// the connection, and it is copied before the reset below closes that connection.
Opened Failed(Opened opened, int rc, std::string reason) {
    opened.status = IsBusy(rc) ? OpenStatus::Busy : OpenStatus::Unusable;
    opened.reason = std::move(reason);
    opened.db.reset();
    return opened;
}

// Returns a null statement when the SQL does not compile and leaves the code in *rc. The caller
// must keep the connection open for as long as it uses the statement.
Statement PrepareStatement(sqlite3* db, const char* sql, int* rc, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    *rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    return Statement(raw, &sqlite3_finalize);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length because this call may convert the value, and
    // sqlite3_column_bytes then reports the size of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs a one-row query and returns its first column as text; sets *rc to the failing code.
bool QueryText(sqlite3* db, const char* sql, std::string* out, int* rc) {
    Statement statement = PrepareStatement(db, sql, rc);
    if (*rc != SQLITE_OK) return false;
    *rc = sqlite3_step(statement.get());
    // A query that yields no row leaves SQLITE_DONE in *rc, which Failed classes as Unusable
    // rather than Busy.
    if (*rc != SQLITE_ROW) return false;
    *out = ColumnText(statement.get(), 0);
    *rc = SQLITE_OK;
    return true;
}

// Follows the same contract as QueryText: *out is touched only on success, and *rc holds the
// reason otherwise.
bool QueryInt(sqlite3* db, const char* sql, int* out, int* rc) {
    Statement statement = PrepareStatement(db, sql, rc);
    if (*rc != SQLITE_OK) return false;
    *rc = sqlite3_step(statement.get());
    if (*rc != SQLITE_ROW) return false;
    *out = sqlite3_column_int(statement.get(), 0);
    *rc = SQLITE_OK;
    return true;
}

// Opens `location` and checks that it is a sound store, creating the schema in an empty
// database. Reads only until the file has passed the checks, so a bad file is left as found.
Opened OpenChecked(const std::string& location) {
    Opened opened;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    // SQLite usually hands back a connection even when opening fails, and it still has to be
    // closed, so it gets an owner before rc is looked at. The pointer is null only when no
    // connection could be allocated, hence the sqlite3_errstr fallback below.
    opened.db.reset(raw);
    if (rc != SQLITE_OK) {
        return Failed(std::move(opened), rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    }
    sqlite3* db = opened.db.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing a connection checkpoints the write-ahead log into the file and deletes the log:
    // for a file about to be moved aside, that would rewrite it and lose its log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite falls back to a read-only connection when write access is denied, so a successful
    // open does not prove that setters can work.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Failed(std::move(opened), SQLITE_READONLY, "the file cannot be written");
    }

    std::string check;
    // Opening does not read the file's content, so a file that is no database at all is first
    // noticed here, as a failing code. Damage inside a real database comes back as a row other
    // than "ok"; only the first such row is kept for the log.
    if (!QueryText(db, "PRAGMA quick_check", &check, &rc)) {
        return Failed(std::move(opened), rc, sqlite3_errmsg(db));
    }
    if (check != "ok") {
        return Failed(std::move(opened), SQLITE_CORRUPT, "integrity check failed: " + check);
    }

    int application_id = 0;
    int version = 0;
    if (!QueryInt(db, "PRAGMA application_id", &application_id, &rc) ||
        !QueryInt(db, "PRAGMA user_version", &version, &rc)) {
        return Failed(std::move(opened), rc, sqlite3_errmsg(db));
    }
    // Lists every table, index, view and trigger, so that anything beyond the one expected table
    // shows up in the comparison below.
    Statement objects_query =
        PrepareStatement(db, "SELECT type, name, sql FROM sqlite_master", &rc);
    if (rc != SQLITE_OK) return Failed(std::move(opened), rc, sqlite3_errmsg(db));
    std::vector<std::array<std::string, 3>> objects;
    while ((rc = sqlite3_step(objects_query.get())) == SQLITE_ROW) {
        objects.push_back({ColumnText(objects_query.get(), 0), ColumnText(objects_query.get(), 1),
                           ColumnText(objects_query.get(), 2)});
    }
    // Finished with before the journal mode changes, which SQLite refuses while a read is open. rc
    // still tells whether the loop ended normally.
    objects_query.reset();
    if (rc != SQLITE_DONE) return Failed(std::move(opened), rc, sqlite3_errmsg(db));

    const bool empty = objects.empty() && application_id == 0 && version == 0;
    const bool ours = application_id == kApplicationId && version == kSchemaVersion &&
                      objects.size() == 1 && objects[0][0] == "table" &&
                      objects[0][1] == "entries" && objects[0][2] == kCreateTable;
    if (!empty && !ours) {
        std::string names;
        for (const auto& object : objects) {
            names += (names.empty() ? "" : ", ") + object[0] + " " + object[1];
        }
        return Failed(std::move(opened), SQLITE_CORRUPT,
                      fmt::format("not a store of this game (application id {}, schema version {}, "
                                  "objects: {})",
                                  application_id, version, names.empty() ? "none" : names));
    }

    std::string mode;
    if (!QueryText(db, "PRAGMA journal_mode = WAL", &mode, &rc)) {
        return Failed(std::move(opened), rc, sqlite3_errmsg(db));
    }
    if (mode != "wal" && location != ":memory:") {
        // Still atomic and durable with a rollback journal, only slower; keep going.
        Log::Info("Store {} keeps a '{}' journal: this file system refused write-ahead logging",
                  location, mode);
    }
    // This setting belongs to the connection and is not stored in the file, so it has to be made
    // at every open.
    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failed(std::move(opened), rc, sqlite3_errmsg(db));

    // The table, the application id and the version are committed together. A process killed
    // halfway leaves a database that still counts as empty, and the next open creates the schema
    // again.
    if (empty) {
        for (const char* sql : kCreateSchema) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) break;
        }
        if (rc != SQLITE_OK) {
            // The message is copied first because the ROLLBACK would replace it. When BEGIN itself
            // failed there is nothing to roll back, and that result is ignored.
            std::string reason = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Failed(std::move(opened), rc, "could not create the table: " + reason);
        }
    }
    // The store has been accepted, so the usual checkpoint on close is wanted again. The failure
    // returns above leave it off.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return opened;
}

// Resets a statement and drops its bindings when a call is done with it, so that no bound
// text outlives the caller's strings and no read stays open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so
        // without this the next call on the same statement would fail.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// The value in `value_column` when `kind_column` marks it an int; a tampered row reads as missing.
std::optional<int> IntValue(sqlite3_stmt* statement, int kind_column, int value_column) {
    // The kind and the storage class must agree, since SQLite would otherwise convert text to a
    // number without complaint.
    if (sqlite3_column_int(statement, kind_column) != kKindInt ||
        sqlite3_column_type(statement, value_column) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    // Read as 64 bits so that a value too large for int is noticed instead of cut: 2147483648
    // gives nullopt, while 2147483647 is returned.
    const sqlite3_int64 value = sqlite3_column_int64(statement, value_column);
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// An empty string is a real value here; only a row of another kind or storage class gives nullopt.
std::optional<std::string> StringValue(sqlite3_stmt* statement, int kind_column, int value_column) {
    if (sqlite3_column_int(statement, kind_column) != kKindString ||
        sqlite3_column_type(statement, value_column) != SQLITE_TEXT) {
        return std::nullopt;
    }
    return ColumnText(statement, value_column);
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so key must stay alive and
// unchanged until StatementUse clears the binding. The key is parameter ?1 in each statement that
// takes one.
void BindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Only a definite "not found" counts as free. A path whose status cannot be read, for lack of
// permission for example, counts as taken.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // A dangling link counts as taken: renaming onto it would replace it.
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    // Appends to the file name itself, where /= would add a path component: "store.db" becomes
    // "store.db-wal".
    result += suffix;
    return result;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {
    Open();
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Open() {
    // A bare file name has no parent, and asking to create an empty path would be an error.
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            Log::Error(
                "Could not create the data folder {} ({}); progress is not saved this session",
                file_.parent_path().string(), ec.message());
            OpenInMemory();
            return;
        }
    }
    Opened opened = OpenChecked(file_.string());
    // The file may be perfectly good and in use, so it must not be renamed away from the other
    // process.
    if (opened.status == OpenStatus::Busy) {
        Log::Error(
            "Saved data in {} is locked by another process ({}); progress is not saved "
            "this session",
            file_.string(), opened.reason);
        OpenInMemory();
        return;
    }
    if (opened.status == OpenStatus::Unusable) {
        // MoveAside has already logged why it failed. The old file or its journal may still be at
        // this path, so no fresh store may be opened there.
        if (!MoveAside(opened.reason)) {
            OpenInMemory();
            return;
        }
        // The path is free now, so this creates a new database. It is tried only once; a second
        // failure of either kind ends in memory.
        opened = OpenChecked(file_.string());
        if (opened.status != OpenStatus::Ready) {
            Log::Error(
                "Could not start a fresh store at {} ({}); progress is not saved this session",
                file_.string(), opened.reason);
            OpenInMemory();
            return;
        }
    }
    db_ = std::move(opened.db);
    if (!Prepare()) OpenInMemory();
}

// Runs after Failed has closed the connection without a checkpoint, so the write-ahead log is
// still on disk and moves along with its database. Returns true only when the main file and each
// companion found have been moved, and only then may a new store be created at file_.
bool SqliteStore::MoveAside(const std::string& reason) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path aside = AsidePath(file_, local);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Error(
            "Saved data in {} cannot be used ({}) and could not be moved to {} ({}); it is "
            "left as it is and progress is not saved this session",
            file_.string(), reason, aside.string(), ec.message());
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(file_, suffix);
        if (!Exists(companion)) continue;
        std::filesystem::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            // A journal left behind would be replayed into the fresh store.
            Log::Error(
                "Saved data in {} cannot be used ({}); moved it to {} but not its journal {} "
                "({}); progress is not saved this session",
                file_.string(), reason, aside.string(), companion.string(), ec.message());
            return false;
        }
    }
    moved_aside_ = aside;
    Log::Error("Saved data in {} could not be used ({}); moved it to {} and started a fresh store",
               file_.string(), reason, aside.string());
    return true;
}

// Replaces whatever was opened before with an empty database in memory. It also serves as the way
// out when Prepare fails on a file, so some statements may already exist; they belong to the old
// connection and are dropped before db_ is replaced.
void SqliteStore::OpenInMemory() {
    persistent_ = false;
    get_.reset();
    has_.reset();
    set_.reset();
    delete_.reset();
    entries_.reset();
    // The same checks run as for a file: the new database counts as empty and gets its table from
    // kCreateSchema.
    Opened opened = OpenChecked(":memory:");
    db_ = std::move(opened.db);
    if (!db_ || !Prepare()) {
        Log::Error("Could not open an in-memory store ({}); nothing is kept this session",
                   opened.reason);
    }
}

// Gives a null statement on failure, which the accessors test for. The persistent flag tells
// SQLite that the statement will be kept and reused for a long time.
SqliteStore::Statement SqliteStore::PrepareOne(const char* sql) {
    int rc = SQLITE_OK;
    Statement statement = PrepareStatement(db_.get(), sql, &rc, SQLITE_PREPARE_PERSISTENT);
    if (rc != SQLITE_OK) {
        Log::Error("Store {}: could not prepare '{}': {}", file_.string(), sql,
                   sqlite3_errmsg(db_.get()));
    }
    return statement;
}

// Prepares all the statements even after one fails, so that each failure is logged, and reports
// success only if none is null.
bool SqliteStore::Prepare() {
    get_ = PrepareOne("SELECT kind, value FROM entries WHERE key = ?1");
    has_ = PrepareOne("SELECT 1 FROM entries WHERE key = ?1");
    // Replacing the whole row changes kind and value together, so a key can go from int to string
    // without a mismatch in between.
    set_ = PrepareOne("INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)");
    delete_ = PrepareOne("DELETE FROM entries WHERE key = ?1");
    entries_ = PrepareOne("SELECT key, kind, value FROM entries ORDER BY key");
    return get_ && has_ && set_ && delete_ && entries_;
}

// sqlite3_errmsg describes the latest call on the connection, so this has to be called straight
// after the step that failed.
void SqliteStore::LogFailure(const char* what, const std::string& key) const {
    Log::Error("Store {}: could not {} '{}': {}", file_.string(), what, key,
               db_ ? sqlite3_errmsg(db_.get()) : "no database");
}

// No transaction is open around the step, so SQLite commits on its own and SQLITE_DONE means the
// change is committed. The reset comes from the caller's StatementUse.
void SqliteStore::RunWrite(sqlite3_stmt* statement, const std::string& key) const {
    if (sqlite3_step(statement) != SQLITE_DONE) LogFailure("write", key);
}

template <class T, class Extract>
T SqliteStore::Read(const std::string& key, const T& default_value, Extract extract) const {
    if (!get_) return default_value;
    sqlite3_stmt* statement = get_.get();
    StatementUse use(statement);
    BindKey(statement, key);
    const int rc = sqlite3_step(statement);
    // SQLITE_DONE only means that the key is absent, so it gives the default without a log line;
    // other codes are logged as failures.
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) LogFailure("read", key);
        return default_value;
    }
    // The result is built before the StatementUse destructor resets the statement, while the row's
    // columns can still be read.
    return extract(statement, 0, 1).value_or(default_value);
}

// A value stored with SetString is not converted: if the key holds the text "7", GetInt(key, 3)
// returns 3.
int SqliteStore::GetInt(const std::string& key, int default_value) const {
    return Read(key, default_value, IntValue);
}

KeyValueStore::IntLookup SqliteStore::LookupInt(const std::string& key) const {
    // This reader never returns nullopt, so the default IntLookup passed to Read below stands only
    // for an absent key or a failed read. A stored integer of 3000000000 does not fit an int and
    // comes back as Other with the text "3000000000".
    const auto read = [](sqlite3_stmt* statement, int kind_column, int value_column) -> std::optional<IntLookup> {
        if (auto value = IntValue(statement, kind_column, value_column)) {
            return IntLookup{.kind = IntLookup::Kind::Int, .value = *value, .text = {}};
        }
        // Anything else (text, a real, an integer past int): its text as SQLite gives it.
        return IntLookup{.kind = IntLookup::Kind::Other, .value = 0, .text = ColumnText(statement, value_column)};
    };
    return Read(key, IntLookup{}, read);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    if (!set_) return;
    sqlite3_stmt* statement = set_.get();
    StatementUse use(statement);
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, kKindInt);
    sqlite3_bind_int(statement, 3, value);
    RunWrite(statement, key);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& default_value) const {
    return Read(key, default_value, StringValue);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    if (!set_) return;
    sqlite3_stmt* statement = set_.get();
    StatementUse use(statement);
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, kKindString);
    // Bound without a copy, like the key; value outlives the StatementUse that clears the binding.
    sqlite3_bind_text(statement, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    RunWrite(statement, key);
}

// True for a row of any kind, including one that GetInt or GetString would answer with the
// default. A failed read is logged and counts as absent.
bool SqliteStore::HasKey(const std::string& key) const {
    if (!has_) return false;
    sqlite3_stmt* statement = has_.get();
    StatementUse use(statement);
    BindKey(statement, key);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
    return rc == SQLITE_ROW;
}

// Deleting a key that does not exist also ends in SQLITE_DONE, so it is not reported as a failure.
void SqliteStore::DeleteKey(const std::string& key) {
    if (!delete_) return;
    sqlite3_stmt* statement = delete_.get();
    StatementUse use(statement);
    BindKey(statement, key);
    RunWrite(statement, key);
}

std::vector<KeyValueStore::Entry> SqliteStore::Entries() const {
    std::vector<Entry> entries;
    if (!entries_) return entries;
    sqlite3_stmt* statement = entries_.get();
    StatementUse use(statement);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // The two kinds exclude each other, so at most one of the values is set: kind 0 with 5
        // gives int_value 5 and no string_value. A row whose kind and storage class disagree is
        // still listed, with neither set.
        entries.push_back(Entry{.key = ColumnText(statement, 0),
                                .int_value = IntValue(statement, 1, 2),
                                .string_value = StringValue(statement, 1, 2)});
    }
    // The rows read before a failure are still returned, so a short list is possible after this
    // log line.
    if (rc != SQLITE_DONE) LogFailure("list", "every key");
    return entries;
}

std::filesystem::path SqliteStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "rideduzu";
    std::filesystem::path home;
    if (const char* env_home = std::getenv("HOME"); env_home && env_home[0] != '\0') {
        home = env_home;
    } else {
        // The strings in entry point into this buffer, so pw_dir has to be copied into home before
        // the block ends.
        std::array<char, 4096> buffer{};
        passwd entry{};
        passwd* found = nullptr;
        // getpwuid_r also returns 0 when the user has no entry; only found being null tells that
        // apart.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            home = found->pw_dir;
        }
    }
    return home / ".local" / "share" / "rideduzu";
}

std::filesystem::path SqliteStore::AsidePath(const std::filesystem::path& file,
                                             const std::tm& when) {
    std::array<char, 32> stamp{};
    // The stamp takes 15 characters for a four-digit year, so it fits the array with its
    // terminator.
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &when);
    const std::string base = file.string() + ".corrupt-" + stamp.data();
    for (int counter = 0;; ++counter) {
        const std::filesystem::path candidate =
            counter == 0 ? base : base + "-" + std::to_string(counter);
        // rename replaces an existing target without asking, so a name is free only if no
        // companion of it exists either. If the plain name and "-1" are both taken, the loop
        // returns the name ending in "-2".
        bool taken = Exists(candidate);
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) return candidate;
    }
}

}  // namespace engine
