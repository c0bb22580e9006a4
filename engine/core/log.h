#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Error };

/// The engine's log: spdlog underneath, with a switch (the ad layer turns output off in release
/// builds) and an optional capture used by tests.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    /// Developer trace: recorded by a capture, printed only at spdlog's debug level (off by
    /// default), so normal runs stay quiet.
    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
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
};

}  // namespace engine
