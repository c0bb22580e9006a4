/*
 * Turns each event into one line of JSON and appends it to a file that is opened and closed for
 * every event. The line is built in full, time stamp included, before the file is touched. The
 * first successful open also checks how the existing file ends. Failures are logged and the event
 * is dropped; the caller is not told.
 */
#include "engine/platform/jsonl_analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

JsonlAnalytics::JsonlAnalytics(std::filesystem::path path, std::function<std::string()> now)
    : path_(std::move(path)), now_(now ? std::move(now) : std::function<std::string()>(&UtcNow)) {}

std::string JsonlAnalytics::UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below one second, as the whole seconds are formatted from
    // the calendar fields.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void JsonlAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
    nlohmann::ordered_json line;
    line["name"] = name;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : params) {
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            // A repeated name overwrites the earlier value but keeps its first position.
            fields[p.name] = *text;
        } else {
            fields[p.name] = std::get<double>(p.value);
        }
    }
    line["params"] = std::move(fields);
    line["time"] = now_();
    // Invalid UTF-8 is replaced instead of making dump throw; the indent of -1 keeps everything on
    // one line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    // Append mode puts writes at the end, and the plus allows the tail to be read.
    std::FILE* file = std::fopen(path_.c_str(), "ab+");
    if (!file) {
        // Logged once per run of failed opens; a successful open rearms it.
        if (!failed_) Log::Error("analytics: cannot append to {}", path_.string());
        failed_ = true;
        return;
    }
    failed_ = false;
    if (!checked_tail_) {
        // A line cut short by an earlier kill must not swallow this one.
        checked_tail_ = true;
        // Seeking fails on an empty file, which needs no line break first.
        if (std::fseek(file, -1, SEEK_END) == 0) {
            const int last = std::fgetc(file);
            if (last != EOF && last != '\n') text.insert(text.begin(), '\n');
        }
        // Switching from reading to writing on one stream requires a reposition in between.
        std::fseek(file, 0, SEEK_END);
    }
    text.push_back('\n');
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = std::fflush(file) == 0;
    std::fclose(file);
    if (!ok || !flushed) Log::Error("analytics: an event could not be written to {}", path_.string());
}

}  // namespace engine
