/*
 * Checks an analytics log that keeps one JSON object per line in a file shared by successive
 * launches. The tests write through the logger with a fixed clock and read the raw lines back,
 * including after a write that was cut short.
 */
#include "engine/platform/jsonl_analytics.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

// Returns a last line without a line break too, so a half-written record still counts as a line.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(JsonlAnalyticsTest, EachEventIsOneJsonLineAppendedAcrossLaunches) {
    engine::test::TempDir dir;
    const auto path = dir.path() / engine::JsonlAnalytics::kFileName;
    {
        // The inner scope destroys this logger before the next one opens the same file, as between
        // two launches. The clock passed in makes the whole line predictable.
        engine::JsonlAnalytics analytics(path, [] { return std::string("T1"); });
        analytics.LogEvent("ad_impression", {{"ad_format", std::string("INTER")}, {"value", 0.25}});
    }
    engine::JsonlAnalytics again(path, [] { return std::string("T2"); });
    again.LogEvent("korvel_game_ad_show", {{"level", std::string("4")}});
    // Read while the second logger is still open, so an event must reach the file by the time
    // LogEvent returns.
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"name":"ad_impression","params":{"ad_format":"INTER","value":0.25},"time":"T1"})");
    EXPECT_EQ(lines[1], R"({"name":"korvel_game_ad_show","params":{"level":"4"},"time":"T2"})");
}

TEST(JsonlAnalyticsTest, ALineCutShortByAKillDoesNotSwallowTheNextEvent) {
    engine::test::TempDir dir;
    const auto path = dir.path() / engine::JsonlAnalytics::kFileName;
    // The second record stops in the middle of a key and has no line break after it.
    std::ofstream(path) << R"({"name":"a","params":{},"time":"T0"})" "\n" R"({"name":"b","par)";
    engine::JsonlAnalytics analytics(path, [] { return std::string("T1"); });
    analytics.LogEvent("c", {});
    const auto lines = Lines(path);
    // The new event must begin on its own line: one whole record, the broken one, then "c".
    // Appended directly, it would merge with the fragment and leave two lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "c");
    EXPECT_TRUE(nlohmann::json::accept(lines[0]));
}

TEST(JsonlAnalyticsTest, TheTimeIsUtcInIsoFormat) {
    const std::string now = engine::JsonlAnalytics::UtcNow();
    // 24 characters fit a date of 10, the T, a time with milliseconds of 12 and the Z.
    ASSERT_EQ(now.size(), 24u) << now;
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now.back(), 'Z');
}

}  // namespace
