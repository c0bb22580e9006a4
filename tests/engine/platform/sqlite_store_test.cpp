/*
 * Tests what the SQLite store does with real files: values that outlast a close or a kill, files
 * it must not use, a folder it cannot make, and the choice of its data folder. Bad files are built
 * from raw SQL or plain bytes, opened through the store and compared byte for byte with what was
 * moved aside. SqliteStoreTest supplies the folder, the file path and the log capture, and the
 * bad-file and journal fixtures derive from it. Destructors close the stores, so the inner blocks
 * mark where one is closed before the file is read or opened again.
 */
#include "engine/platform/sqlite_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/platform/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a caller that must tell the two apart has to check that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Old content is dropped first, so writing fewer bytes also shortens the file, which the truncated
// store case depends on.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends to the file name itself, as in store.db-wal; the / operator would add a path component
// instead. The path is taken by value, so the caller's stays unchanged.
fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// Runs SQL on a file with SQLite directly, to build files the store did not write.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text. The pointer stays null when the SQL succeeds.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked last so that the database is closed on failure too. A fatal failure leaves only this
    // function, so the tests ask HasFatalFailure afterwards.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Errors are expected in these tests: keep them captured but off the console.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Undone in TearDown: the log is reached through static calls, so the setting would carry
        // over into later tests.
        Log::SetEnabled(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEnabled(true);
    }

    static std::vector<std::string> CapturedErrors() {
        std::vector<std::string> errors;
        for (const Log::Line& line : Log::Captured()) {
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        }
        return errors;
    }

    test::TempDir dir_;
    // Must stay below dir_, because members are initialised in the order of their declaration and
    // this one uses the folder's path.
    fs::path file_ = dir_.path() / SqliteStore::kFileName;
};

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
    {
        SqliteStore store(file_);
        EXPECT_TRUE(store.persistent());
        store.SetInt("coins", 1250);
        store.SetString("name", "Zu");
        store.SetInt("level", 3);
        store.SetInt("level", 4);
        store.SetString("temporary", "x");
        store.DeleteKey("temporary");
    }
    SqliteStore reopened(file_);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_TRUE(reopened.moved_aside().empty());
    EXPECT_EQ(reopened.GetInt("coins", 0), 1250);
    EXPECT_EQ(reopened.GetString("name", ""), "Zu");
    EXPECT_EQ(reopened.GetInt("level", 0), 4);
    EXPECT_FALSE(reopened.HasKey("temporary"));
    // These are coins, name and level: the deleted key must not come back, and setting level twice
    // must not list it twice.
    EXPECT_EQ(reopened.Entries().size(), 3u);
    EXPECT_THAT(CapturedErrors(), ::testing::IsEmpty());
}

TEST_F(SqliteStoreTest, CreatesMissingParentFolders) {
    // Neither a nor b exists yet, so more than one level of folders has to be made.
    const fs::path nested = dir_.path() / "a" / "b" / SqliteStore::kFileName;
    {
        SqliteStore store(nested);
        store.SetInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(SqliteStore(nested).GetInt("x", 0), 1);
}

TEST_F(SqliteStoreTest, AnEmptyFileBecomesAStoreWithoutBeingMovedAside) {
    // SQLite takes a file of zero bytes as a new, empty database, so it must not count as damage.
    WriteBytes(file_, "");
    {
        SqliteStore store(file_);
        EXPECT_TRUE(store.moved_aside().empty());
        store.SetInt("x", 1);
    }
    EXPECT_EQ(SqliteStore(file_).GetInt("x", 0), 1);
    EXPECT_THAT(CapturedErrors(), ::testing::IsEmpty());
}

TEST_F(SqliteStoreTest, ValuesSetBeforeAKillSurviveIt) {
    // The child sends one byte through this pipe when its writes are done, which keeps the parent
    // from killing it too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        // Opened after the fork, since an SQLite connection must not be carried from a parent into
        // its child.
        SqliteStore store(file_);
        store.SetInt("coins", 1);
        store.SetInt("coins", 250);
        store.SetString("name", "Zu");
        // A store that had fallen back to memory would accept the same writes, so the child
        // reports whether it is really on disk.
        const char answer = store.persistent() ? 'y' : 'n';
        // _exit ends the child without running the exit handlers it inherited from the test
        // program.
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        // The parent kills this process here: no destructor, no close, no checkpoint.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies without
    // answering; otherwise it would block for good.
    close(ready[1]);
    char answer = 0;
    const ssize_t got = read(ready[0], &answer, 1);
    close(ready[0]);
    // The child is killed and reaped before its answer is checked, so a wrong answer cannot leave
    // it paused forever.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(answer, 'y');
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // The commits sit in the write-ahead log until a checkpoint, which the kill prevented.
    EXPECT_TRUE(fs::exists(WithSuffix(file_, "-wal")));

    SqliteStore reopened(file_);
    EXPECT_TRUE(reopened.moved_aside().empty());
    // 250 was the second write of this key, so the latest commit must be recovered and not just
    // the first.
    EXPECT_EQ(reopened.GetInt("coins", 0), 250);
    EXPECT_EQ(reopened.GetString("name", ""), "Zu");
}

std::string RandomBytes(std::size_t size) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

struct BadFileCase {
    const char* name;
    // Leaves a file at `file` that the store must not use.
    std::function<void(const fs::path& file)> make;
    const char* reason;  // part of the logged reason
};

const BadFileCase kBadFiles[] = {
    {"RandomBytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(10000)); },
     "not a database"},
    {"ForeignSchema",
     [](const fs::path& file) {
         // A valid database with someone else's table: it opens without trouble and must be
         // refused for its schema.
         RunSql(file,
                "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO users (name) VALUES ('someone else');");
     },
     "table users"},
    {"EntriesTableOfAnotherShape",
     [](const fs::path& file) {
         // Has a table of the right name and a user_version, but other columns, so these two signs
         // must not be enough to accept a file.
         RunSql(file, "CREATE TABLE entries (key TEXT, value TEXT); PRAGMA user_version = 1;");
     },
     "table entries"},
    {"TruncatedStore",
     [](const fs::path& file) {
         {
             // Closing the last connection moves the write-ahead log into the main file, so the
             // bytes read after this block hold the whole store.
             SqliteStore store(file);
             for (int i = 0; i < 500; ++i) store.SetString("key" + std::to_string(i), "value");
         }
         const std::string bytes = ReadBytes(file);
         // Makes sure there is something to cut: more than 12288 bytes shrink to 8192, so the file
         // ends before pages that the database still refers to.
         ASSERT_GT(bytes.size(), 4096u * 3);
         WriteBytes(file, bytes.substr(0, 4096 * 2));
     },
     "malformed"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from SqliteStoreTest.
class SqliteStoreBadFileTest : public SqliteStoreTest,
                               public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SqliteStoreBadFileTest, IsMovedAsideWithItsBytesAndAFreshStoreTakesItsPlace) {
    GetParam().make(file_);
    // A fatal failure inside make returns only from make, so stop here instead of testing a file
    // that was not built.
    if (HasFatalFailure()) return;
    const std::string original = ReadBytes(file_);
    Log::StartCapture();

    fs::path aside;
    {
        SqliteStore store(file_);
        EXPECT_TRUE(store.persistent());
        aside = store.moved_aside();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), file_.parent_path());
        EXPECT_THAT(aside.filename().string(), HasSubstr("store.db.corrupt-"));
        EXPECT_TRUE(store.Entries().empty());
        store.SetInt("coins", 7);
    }
    // Compared after the new store has been written and closed, so its writes must not have
    // reached the old file either.
    EXPECT_EQ(ReadBytes(aside), original);

    const std::vector<std::string> errors = CapturedErrors();
    // One error for each bad file, giving the old path, the new path and the reason, which is
    // enough to find the old data again.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(file_.string()));
    EXPECT_THAT(errors[0], HasSubstr(aside.string()));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().reason));

    // The replacement must itself be accepted, or each launch would move another file aside.
    SqliteStore reopened(file_);
    EXPECT_TRUE(reopened.moved_aside().empty());
    EXPECT_EQ(reopened.GetInt("coins", 0), 7);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, SqliteStoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves a foreign database whose last commits live only in its write-ahead log.
void WriteForeignDatabaseWithLog(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Keeps the close below from copying the log into the file and deleting it, so the table and
    // its row stay in the -wal file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int rc = sqlite3_exec(db,
                                "PRAGMA journal_mode = WAL; CREATE TABLE scores (points INTEGER);"
                                "INSERT INTO scores VALUES (99);",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    // Without a log that holds something, this case would show no more than the plain foreign file
    // does.
    ASSERT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
}

struct JournalCase {
    const char* name;
    // Leaves both the database and its -wal companion, which the test reads before the store sees
    // them.
    std::function<void(const fs::path& file)> make;
};

const JournalCase kJournalCases[] = {
    {"RandomBytes",
     [](const fs::path& file) {
         WriteBytes(file, RandomBytes(8192));
         WriteBytes(WithSuffix(file, "-wal"), RandomBytes(3000));
     }},
    // Closing this one the ordinary way would copy the log into the file and delete the log.
    {"ForeignDatabaseWithLog", WriteForeignDatabaseWithLog},
};

class SqliteStoreJournalTest : public SqliteStoreTest,
                               public ::testing::WithParamInterface<JournalCase> {};

TEST_P(SqliteStoreJournalTest, ABadFileTakesItsLogAsideUntouched) {
    GetParam().make(file_);
    if (HasFatalFailure()) return;
    const std::string db_bytes = ReadBytes(file_);
    // Both files are read first, because opening the database could replay or remove the log.
    const std::string log_bytes = ReadBytes(WithSuffix(file_, "-wal"));

    SqliteStore store(file_);
    ASSERT_FALSE(store.moved_aside().empty());
    EXPECT_EQ(ReadBytes(store.moved_aside()), db_bytes);
    // SQLite finds a log by the name of its database, so the log must be renamed along with it.
    // Left behind, it would lie beside the fresh file and carry that file's name.
    EXPECT_EQ(ReadBytes(WithSuffix(store.moved_aside(), "-wal")), log_bytes);
    EXPECT_TRUE(store.Entries().empty());
    store.SetString("fresh", "yes");
    EXPECT_EQ(store.GetString("fresh", ""), "yes");
}

INSTANTIATE_TEST_SUITE_P(Journals, SqliteStoreJournalTest, ::testing::ValuesIn(kJournalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, KeepsValuesInMemoryWhenTheFolderCannotBeMade) {
    // A regular file where the folder should be: no one, root included, can create it.
    WriteBytes(dir_.path() / "blocked", "not a folder");
    SqliteStore store(dir_.path() / "blocked" / SqliteStore::kFileName);
    // The store goes on working from memory, and persistent() is how a caller learns that nothing
    // will be kept.
    EXPECT_FALSE(store.persistent());
    store.SetInt("coins", 3);
    EXPECT_EQ(store.GetInt("coins", 0), 3);
    ASSERT_EQ(CapturedErrors().size(), 1u);
    EXPECT_THAT(CapturedErrors()[0], HasSubstr((dir_.path() / "blocked").string()));
    // The file in the way must be neither deleted nor replaced to make room for the folder.
    EXPECT_EQ(ReadBytes(dir_.path() / "blocked"), "not a folder");
}

TEST(SqliteStoreAsidePathTest, NamesTheMomentAndCountsPastTakenNames) {
    test::TempDir dir;
    const fs::path file = dir.path() / SqliteStore::kFileName;
    // std::tm counts years from 1900 and months from 0, so tm_mon 2 is March and the expected name
    // has 0305.
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    const std::string base = file.string() + ".corrupt-20240305-070809";

    EXPECT_EQ(SqliteStore::AsidePath(file, when), base);
    // Takes the plain name, so the next call has to start counting at -1.
    WriteBytes(base, "taken");
    EXPECT_EQ(SqliteStore::AsidePath(file, when), base + "-1");
    // A journal of that name would be replayed into the file moved there.
    WriteBytes(base + "-1-wal", "taken");
    EXPECT_EQ(SqliteStore::AsidePath(file, when), base + "-2");
}

struct DataDirCase {
    const char* name;
    // nullopt unsets the variable, which is a separate case from setting it to an empty value.
    std::optional<std::string> xdg_data_home;
    std::string want;
};

const DataDirCase kDataDirCases[] = {
    {"XdgSet", "/data/xdg", "/data/xdg/rideduzu"},
    {"XdgUnset", std::nullopt, "/home/player/.local/share/rideduzu"},
    {"XdgEmpty", "", "/home/player/.local/share/rideduzu"},
    {"XdgRelativeIsIgnored", "relative/dir", "/home/player/.local/share/rideduzu"},
};

class SqliteStoreDataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(SqliteStoreDataDirTest, FollowsTheBaseDirectoryRules) {
    // HOME is fixed as well, so the fallback path does not depend on who runs the test.
    test::ScopedEnv home("HOME", "/home/player");
    test::ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdg_data_home);
    EXPECT_EQ(SqliteStore::DefaultDataDir(), fs::path(GetParam().want));
}

INSTANTIATE_TEST_SUITE_P(Environments, SqliteStoreDataDirTest, ::testing::ValuesIn(kDataDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
