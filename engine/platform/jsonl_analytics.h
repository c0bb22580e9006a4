#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/analytics.h"

namespace engine {

/// Analytics written to a file: one compact JSON object per line, `{"name": ..., "params":
/// {...}, "time": ...}`, with the parameters in the order given and `time` the UTC time in
/// ISO 8601 with milliseconds. Each event is appended and flushed at once in one write, so a
/// kill loses at most the line being written and never damages earlier lines; a line cut short
/// by a kill is ended before the next one is appended.
class JsonlAnalytics final : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    /// Writes to `path` (usually the data folder / kFileName). `now` gives the time stamp
    /// (default: the system's UTC clock).
    explicit JsonlAnalytics(std::filesystem::path path, std::function<std::string()> now = {});

    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;

    const std::filesystem::path& path() const { return path_; }
    /// The current UTC time as "2026-12-25T19:16:14.123Z".
    static std::string UtcNow();

private:
    std::filesystem::path path_;
    std::function<std::string()> now_;
    bool checked_tail_ = false;
    bool failed_ = false;
};

}  // namespace engine
