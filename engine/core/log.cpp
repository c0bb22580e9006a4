/*
 * Hands each line first to the capture list and then to spdlog, with file-wide flags deciding
 * which of the two receive it.
 */
#include "engine/core/log.h"

#include <cstdlib>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
bool output_enabled = true;
bool quiet = false;
bool capturing = false;
std::vector<Log::Line> captured;
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (capturing) captured.push_back({level, std::string(message)});
    if (!output_enabled) return;
    if (level == LogLevel::Error) {
        // The message goes in as an argument, so braces in it are not read as format fields.
        spdlog::error("{}", message);
    } else if (quiet) {
        return;
    } else if (level == LogLevel::Debug) {
        // Sent at info level because spdlog's default level drops debug lines.
        spdlog::info("[debug] {}", message);
    } else {
        spdlog::info("{}", message);
    }
}

bool Log::DebugWanted() {
#ifdef NDEBUG
    static const bool wanted = std::getenv("RIDEDUZU_DEBUG_LOG") != nullptr;
#else
    static const bool wanted = true;
#endif
    // `capturing` is read on each call, while `wanted` is fixed at the first.
    return wanted || capturing;
}

void Log::SetEnabled(bool enabled) { output_enabled = enabled; }
bool Log::enabled() { return output_enabled; }

void Log::StartCapture() {
    capturing = true;
    captured.clear();
}
const std::vector<Log::Line>& Log::Captured() { return captured; }
void Log::StopCapture() {
    capturing = false;
    captured.clear();
}
void Log::SetQuiet(bool q) { quiet = q; }

}  // namespace engine
