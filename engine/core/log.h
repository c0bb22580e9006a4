#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

/// Debug lines reach the console only in builds without NDEBUG (or with RIDEDUZU_DEBUG_LOG set);
/// Info is for the few lines a player may want to read; Error for errors only.
enum class LogLevel { Debug, Info, Error };

/// The engine's log: spdlog underneath, with a switch (the ad layer turns output off in release
/// builds) and an optional capture used by tests.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        if (!DebugWanted()) return;
        Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Switches console output on or off; captured lines are recorded either way.
    static void SetEnabled(bool enabled);
    static bool enabled();

    struct Line {
        LogLevel level;
        std::string text;
    };
    /// Starts recording every line (tests); `Captured` returns them in order.
    static void StartCapture();
    static const std::vector<Line>& Captured();
    static void StopCapture();
    /// Silences console output below error level (tests keep their output readable).
    static void SetQuiet(bool quiet);
    /// Whether debug lines are printed or captured at all.
    static bool DebugWanted();
};

}  // namespace engine
