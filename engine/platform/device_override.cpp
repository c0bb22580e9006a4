/*
 * Wraps another device and replaces its locale and its time zone, each only when an override was
 * given. Now reads the inner clock and passes the result through InZone, which shifts it by the
 * difference of the two offsets. ParseUtcOffset turns text into the minutes that the constructor
 * takes.
 */
#include "engine/platform/device_override.h"

#include <chrono>
#include <cstdlib>

#include "engine/platform/system_device.h"

namespace engine {

DeviceOverride::DeviceOverride(std::unique_ptr<Device> inner, std::optional<std::string> locale,
                               std::optional<int> utc_offset_minutes)
    : inner_(std::move(inner)), locale_(std::move(locale)), utc_offset_minutes_(utc_offset_minutes) {}

std::string DeviceOverride::Language() const {
    // Taken from the same override as Locale, so language and locale change together.
    return locale_ ? SystemDevice::LanguageFromLocale(*locale_) : inner_->Language();
}

std::string DeviceOverride::Locale() const { return locale_ ? *locale_ : inner_->Locale(); }

LocalDateTime DeviceOverride::Now() const {
    const LocalDateTime now = inner_->Now();
    return utc_offset_minutes_ ? InZone(now, *utc_offset_minutes_) : now;
}

LocalDateTime DeviceOverride::InZone(const LocalDateTime& t, int utc_offset_minutes) {
    using namespace std::chrono;
    const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                        std::chrono::day{static_cast<unsigned>(t.day)}};
    const sys_seconds local = day + hours{t.hour} + minutes{t.minute} + seconds{t.second};
    // Subtracting the old offset gives UTC, and adding the new one gives the target's local time:
    // 02:00 on 1 January at 420 moved to 0 becomes 19:00 on 31 December.
    const sys_seconds moved = local - minutes{t.utc_offset_minutes} + minutes{utc_offset_minutes};
    // Rounds down, not toward zero, so the time of day left over is never negative, even before
    // 1970.
    const sys_days moved_day = floor<days>(moved);
    const year_month_day ymd{moved_day};
    const hh_mm_ss clock{moved - moved_day};
    return LocalDateTime{
        .year = static_cast<int>(ymd.year()),
        .month = static_cast<int>(static_cast<unsigned>(ymd.month())),
        .day = static_cast<int>(static_cast<unsigned>(ymd.day())),
        .hour = static_cast<int>(clock.hours().count()),
        .minute = static_cast<int>(clock.minutes().count()),
        .second = static_cast<int>(clock.seconds().count()),
        .utc_offset_minutes = utc_offset_minutes,
    };
}

std::optional<int> DeviceOverride::ParseUtcOffset(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    int sign = 1;
    if (text[0] == '+' || text[0] == '-') {
        sign = text[0] == '-' ? -1 : 1;
        i = 1;
    }
    auto digits = [&text](std::size_t from, std::size_t to) -> std::optional<int> {
        // One or two digits only, so an empty part such as the hours of ":30" is rejected and the
        // value cannot overflow.
        if (from >= to || to - from > 2) return std::nullopt;
        int value = 0;
        for (std::size_t k = from; k < to; ++k) {
            if (text[k] < '0' || text[k] > '9') return std::nullopt;
            value = value * 10 + (text[k] - '0');
        }
        return value;
    };
    const std::size_t colon = text.find(':', i);
    const auto h = digits(i, colon == std::string::npos ? text.size() : colon);
    if (!h) return std::nullopt;
    int m = 0;
    if (colon != std::string::npos) {
        const auto mm = digits(colon + 1, text.size());
        // Minutes need exactly two digits below 60: "5:30" passes, "5:3" and "5:60" do not.
        if (!mm || text.size() - colon - 1 != 2 || *mm >= 60) return std::nullopt;
        m = *mm;
    }
    // The sign covers hours and minutes together: "-3:30" gives -(3 * 60 + 30) = -210.
    const int total = sign * (*h * 60 + m);
    // Checked on the total, so "+14:30" (870) is refused although its hours alone would fit.
    if (total < -14 * 60 || total > 14 * 60) return std::nullopt;
    return total;
}

}  // namespace engine
