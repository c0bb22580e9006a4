#pragma once

#include <string>

namespace engine {

/// The local date and time as the device reports it.
struct LocalDateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // day of the month, 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    /// Offset from UTC in minutes, daylight saving included (UTC+7 gives 420).
    int utc_offset_minutes = 0;
};

enum class PlatformKind { Desktop, Android, IPhone };

/// Services of the device the game runs on.
class Device {
public:
    virtual ~Device() = default;

    /// Two-letter language code in lower case ("en", "vi"); "en" when unknown.
    virtual std::string Language() const = 0;
    /// The full locale the language comes from ("zh_CN", "fr_FR", "pt-BR"); by default the
    /// two-letter language. Needed where a language has variants (Chinese scripts).
    virtual std::string Locale() const { return Language(); }
    virtual PlatformKind Platform() const = 0;
    /// "Rideduzu".
    virtual std::string ProductName() const = 0;
    /// The app's identifier ("com.rideduzu.game").
    virtual std::string Identifier() const = 0;
    /// Opens a web address in the user's browser without going through a shell. Only http and
    /// https addresses are opened; returns false for anything else or when nothing could open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual LocalDateTime Now() const = 0;
    virtual bool IsDebugBuild() const = 0;
};

}  // namespace engine
