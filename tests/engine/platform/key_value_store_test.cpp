/*
 * Runs a table of read expectations and a listing test against both store implementations through
 * the KeyValueStore interface. kStoreKinds supplies a factory per implementation and kReadCases a
 * sequence of writes with the reads it must lead to; Combine crosses the two, so a new row in
 * either table is tried against the whole of the other. Each case makes its own temporary folder
 * and its own store, so no value carries over to the next. The listing test then checks the order,
 * the uniqueness and the kind of the entries.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/memory_store.h"
#include "engine/platform/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using Entry = KeyValueStore::Entry;

// Both stores must follow the same rules: the game runs on the SQLite one and its tests on the
// memory one.
struct StoreKind {
    const char* name;
    // Takes a folder so that both kinds share one signature; the memory store ignores it and the
    // SQLite one puts its file there.
    std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path& dir)> make;
};

const StoreKind kStoreKinds[] = {
    {"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryStore>(); }},
    {"Sqlite",
     [](const std::filesystem::path& dir) {
         return std::make_unique<SqliteStore>(dir / SqliteStore::kFileName);
     }},
};

// Each case acts on key "k" and then reads it with defaults -1 and "default".
struct ReadCase {
    const char* name;
    std::function<void(KeyValueStore&)> act;
    // A string under the key reads as the default here, so -1 together with want_has true means
    // that the key holds the other kind.
    int want_int;
    std::string want_string;
    bool want_has;
};

// The explicit length 3 keeps the zero byte, at which a plain C string would end. The rest adds a
// two-byte UTF-8 letter and the quotes, semicolon and dashes that would change an SQL statement
// built by pasting text together.
const std::string kOddString = std::string("a\0b", 3) + " \xc3\xa9 ' \" ; --";

const ReadCase kReadCases[] = {
    {"Missing", [](KeyValueStore&) {}, -1, "default", false},
    {"Int", [](KeyValueStore& s) { s.SetInt("k", 42); }, 42, "default", true},
    {"ZeroIsNotMissing", [](KeyValueStore& s) { s.SetInt("k", 0); }, 0, "default", true},
    {"IntMin", [](KeyValueStore& s) { s.SetInt("k", INT_MIN); }, INT_MIN, "default", true},
    {"IntMax", [](KeyValueStore& s) { s.SetInt("k", INT_MAX); }, INT_MAX, "default", true},
    {"String", [](KeyValueStore& s) { s.SetString("k", "hello"); }, -1, "hello", true},
    {"EmptyStringIsNotMissing", [](KeyValueStore& s) { s.SetString("k", ""); }, -1, "", true},
    {"NumericStringIsNoInt", [](KeyValueStore& s) { s.SetString("k", "42"); }, -1, "42", true},
    {"StringKeepsEveryByte", [](KeyValueStore& s) { s.SetString("k", kOddString); }, -1, kOddString,
     true},
    {"IntOverwritesInt",
     [](KeyValueStore& s) {
         s.SetInt("k", 1);
         s.SetInt("k", 2);
     },
     2, "default", true},
    {"StringReplacesInt",
     [](KeyValueStore& s) {
         s.SetInt("k", 1);
         // The int must be gone after this, not merely shadowed: GetInt has to fall back to -1.
         s.SetString("k", "s");
     },
     -1, "s", true},
    {"IntReplacesString",
     [](KeyValueStore& s) {
         s.SetString("k", "s");
         s.SetInt("k", 7);
     },
     7, "default", true},
    {"Deleted",
     [](KeyValueStore& s) {
         s.SetInt("k", 5);
         s.DeleteKey("k");
     },
     -1, "default", false},
    {"SetAfterDelete",
     [](KeyValueStore& s) {
         s.SetString("k", "old");
         s.DeleteKey("k");
         // Differs in kind from the deleted value, so a leftover "old" would show up in the string
         // read.
         s.SetInt("k", 9);
     },
     9, "default", true},
    {"DeletingMissingKeyIsHarmless", [](KeyValueStore& s) { s.DeleteKey("k"); }, -1, "default",
     false},
    {"OtherKeysLeaveItAlone",
     [](KeyValueStore& s) {
         // Near misses of "k": another case, a trailing space and a longer key. A store that
         // folded case, trimmed or matched by prefix would find one of them.
         s.SetInt("K", 1);
         s.SetInt("k ", 2);
         s.SetString("kk", "x");
     },
     -1, "default", false},
    {"DeletingAnotherKeyLeavesIt",
     [](KeyValueStore& s) {
         s.SetInt("k", 3);
         s.SetInt("j", 4);
         s.DeleteKey("j");
     },
     3, "default", true},
};

class StoreReadTest : public ::testing::TestWithParam<std::tuple<StoreKind, ReadCase>> {};

TEST_P(StoreReadTest, ReadsFollowTheLastWriteOfTheKey) {
    const auto& [kind, read] = GetParam();
    test::TempDir dir;
    // Declared after dir, so it is destroyed first and never outlives the folder it was given.
    std::unique_ptr<KeyValueStore> store = kind.make(dir.path());
    read.act(*store);
    EXPECT_EQ(store->GetInt("k", -1), read.want_int);
    EXPECT_EQ(store->GetString("k", "default"), read.want_string);
    EXPECT_EQ(store->HasKey("k"), read.want_has);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreReadTest,
                         ::testing::Combine(::testing::ValuesIn(kStoreKinds),
                                            ::testing::ValuesIn(kReadCases)),
                         [](const auto& info) {
                             // Gives names such as Memory_IntMin. GoogleTest wants them unique and
                             // plain, so names in both tables must keep to letters and digits and
                             // must not repeat.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class StoreEntriesTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(StoreEntriesTest, ListsEveryKeyOnceSortedBytewiseWithItsKind) {
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store = GetParam().make(dir.path());
    EXPECT_TRUE(store->Entries().empty());

    store->SetInt("b", 2);
    store->SetString("\xc3\xa9t\xc3\xa9", "summer");  // "été": bytes above 127 sort last
    store->SetInt("a1", 11);
    store->SetString("B", "upper");
    store->SetInt("a", 1);
    // Changes the kind of an existing key, which must stay a single entry.
    store->SetString("a", "replaced");
    store->SetInt("z", 26);
    store->SetInt("gone", 0);
    store->DeleteKey("gone");

    const std::vector<Entry> entries = store->Entries();
    // Bytewise, B (0x42) comes before a (0x61), a before the longer a1, and 0xc3 after z (0x7a).
    // Neither case folding nor a comparison of signed chars would give this list.
    const std::vector<std::string> want_keys = {"B", "a", "a1", "b", "z", "\xc3\xa9t\xc3\xa9"};
    // Fatal on a mismatch, because the loop and the fixed indexes below rely on this size.
    ASSERT_EQ(entries.size(), want_keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, want_keys[i]) << "entry " << i;
        // Inequality of the two flags acts as an exclusive or: an entry with both values fails,
        // and so does one with neither.
        EXPECT_NE(entries[i].int_value.has_value(), entries[i].string_value.has_value())
            << "entry " << entries[i].key << " must hold exactly one kind";
    }
    EXPECT_EQ(entries[0].string_value, "upper");
    EXPECT_EQ(entries[1].string_value, "replaced");
    EXPECT_EQ(entries[2].int_value, 11);
    EXPECT_EQ(entries[3].int_value, 2);
    EXPECT_EQ(entries[4].int_value, 26);
    EXPECT_EQ(entries[5].string_value, "summer");
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreEntriesTest, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
