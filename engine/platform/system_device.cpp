/*
 * Answers questions about the desktop from the environment and the C library, and hands web
 * addresses to an external opener program. OpenUrl checks the address, starts the opener as a
 * child process and records its pid in children_. ReapFinished later collects the children that
 * have ended; it runs at the start of each OpenUrl and in the destructor, so nothing ever waits
 * for an opener. The static helpers hold the parsing and conversion rules and use no object state.
 */
#include "engine/platform/system_device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

// POSIX leaves it to the program to declare this variable; it passes our environment on to the
// opener.
extern char** environ;

namespace engine {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsUrlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

}  // namespace

SystemDevice::SystemDevice() : SystemDevice("xdg-open") {}

SystemDevice::SystemDevice(std::string opener) : opener_(std::move(opener)) {}

SystemDevice::~SystemDevice() {
    ReapFinished();
}

std::string SystemDevice::Language() const {
    // POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set decides, even if it names no language: LC_ALL=C with
        // LANG=vi_VN gives "en".
        if (value && value[0] != '\0') return LanguageFromLocale(value);
    }
    return "en";
}

std::string SystemDevice::Locale() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0') return value;
    }
    return "en";
}

bool SystemDevice::OpenUrl(const std::string& url) {
    ReapFinished();
    if (!IsOpenableUrl(url)) {
        // The address itself is not logged: it may hold line breaks or terminal escapes.
        Log::Error("Refused to open an address that is not a plain http or https address");
        return false;
    }
    // argv needs writable strings, so copies are made; they only have to live until posix_spawnp
    // returns.
    std::string program = opener_;
    std::string argument = url;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. The address is an argument of its own, so
    // no shell interprets it.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("Could not start {} to open {}: {}", opener_, url, std::strerror(rc));
        return false;
    }
    // Without the pid, the finished child could not be reaped and would stay a zombie while the
    // game runs.
    children_.push_back(pid);
    return true;
}

void SystemDevice::ReapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t result = 0;
        // With WNOHANG, waitpid returns 0 while the child is still running, and that pid is kept
        // for a later call.
        do {
            result = waitpid(pid, &status, WNOHANG);
        } while (result == -1 && errno == EINTR);
        // -1 (ECHILD) means the child is already gone, e.g. when SIGCHLD is ignored.
        return result != 0;
    });
}

LocalDateTime SystemDevice::Now() const {
    return LocalDateTimeAt(std::time(nullptr));
}

bool SystemDevice::IsDebugBuild() const {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool SystemDevice::IsOpenableUrl(std::string_view url) {
    std::size_t host_start = 0;
    if (StartsWithIgnoringCase(url, "http://")) {
        host_start = 7;
    } else if (StartsWithIgnoringCase(url, "https://")) {
        host_start = 8;
    } else {
        return false;
    }
    if (host_start >= url.size() ||
        std::string_view("/?#").find(url[host_start]) != std::string_view::npos) {
        return false;
    }
    return std::all_of(url.begin(), url.end(), IsUrlCharacter);
}

std::string SystemDevice::LanguageFromLocale(std::string_view locale) {
    // The language ends at the first separator, or is the whole name if there is none. "C.UTF-8"
    // leaves "C" and "fil_PH" leaves "fil", so both give "en".
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    if (language.size() != 2 || !std::all_of(language.begin(), language.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) != 0;
        })) {
        return "en";
    }
    std::string code(language);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

LocalDateTime SystemDevice::LocalDateTimeAt(std::time_t time) {
    // localtime_r need not look at TZ again by itself; tzset makes a changed zone count.
    tzset();
    std::tm local{};
    localtime_r(&time, &local);
    // tm counts years from 1900 and months from 0. tm_gmtoff is in seconds east of UTC, so 19800
    // becomes 330 minutes.
    return LocalDateTime{
        .year = local.tm_year + 1900,
        .month = local.tm_mon + 1,
        .day = local.tm_mday,
        .hour = local.tm_hour,
        .minute = local.tm_min,
        .second = local.tm_sec,
        .utc_offset_minutes = static_cast<int>(local.tm_gmtoff / 60),
    };
}

}  // namespace engine
