#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device.h"

namespace engine {

/// The desktop's device services: language from the locale environment, local time from the C
/// library, and web addresses opened with xdg-open.
class SystemDevice final : public Device {
public:
    /// Opens web addresses with xdg-open.
    SystemDevice();
    /// Opens web addresses by running `opener <url>`, `opener` looked up on PATH; tests pass a
    /// harmless program here so that no browser starts.
    explicit SystemDevice(std::string opener);
    /// Reaps openers that have finished; one still running is left to run on.
    ~SystemDevice() override;
    SystemDevice(const SystemDevice&) = delete;
    SystemDevice& operator=(const SystemDevice&) = delete;

    /// From LC_ALL, LC_MESSAGES or LANG, the first one set, as `LanguageFromLocale` reads it.
    std::string Language() const override;
    /// The first of LC_ALL, LC_MESSAGES and LANG that is set, as it is ("zh_CN.UTF-8"); "en"
    /// when none is.
    std::string Locale() const override;
    PlatformKind Platform() const override { return PlatformKind::Desktop; }
    std::string ProductName() const override { return "Rideduzu"; }
    std::string Identifier() const override { return "com.rideduzu.game"; }
    /// Starts the opener for an address `IsOpenableUrl` accepts, without a shell and without
    /// waiting for it; finished openers are reaped at the next call. False when the address is
    /// refused or the opener could not be started.
    bool OpenUrl(const std::string& url) override;
    /// The local time now, in the time zone TZ names (or the system's).
    LocalDateTime Now() const override;
    /// True in builds without NDEBUG.
    bool IsDebugBuild() const override;

    /// True for an http or https address with a host, made only of the printable ASCII
    /// characters a URL may hold (no spaces, quotes, control characters or bytes above 127).
    static bool IsOpenableUrl(std::string_view url);
    /// The two-letter language of a locale name ("vi_VN.UTF-8" gives "vi"); "en" for "C",
    /// "POSIX", an empty name or one whose language is not two letters.
    static std::string LanguageFromLocale(std::string_view locale);
    /// The local date and time at `time` (seconds since the epoch) in the current time zone.
    static LocalDateTime LocalDateTimeAt(std::time_t time);

private:
    void ReapFinished();

    std::string opener_;
    std::vector<pid_t> children_;
};

}  // namespace engine
