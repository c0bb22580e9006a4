/*
 * Checks how a device's time zone and locale are replaced for testing. Offsets are parsed from
 * text into minutes, a local time is moved into another zone, and a wrapper around a fake device
 * reports the overridden values in place of the inner ones. Locale names are then mapped to the
 * engine's languages.
 */
#include "engine/platform/device_override.h"

#include <gtest/gtest.h>

#include "engine/platform/fake_device.h"
#include "engine/platform/system_language.h"

namespace {

TEST(DeviceOverrideTest, UtcOffsetsAreReadAsHoursAndMinutes) {
    // An empty optional means the text is refused. The sign covers the minutes too, so "-3:30" is
    // -(3 × 60 + 30) = -210. Minutes need two digits and stay below 60, and +14 passes where +15
    // does not.
    struct Case {
        const char* text;
        std::optional<int> minutes;
    };
    const Case cases[] = {
        {"+1", 60}, {"-5", -300}, {"0", 0}, {"5:30", 330}, {"+05:30", 330}, {"-3:30", -210}, {"+14", 840},
        {"+15", std::nullopt}, {"", std::nullopt}, {"+5:3", std::nullopt}, {"1h", std::nullopt},
        {"+5:60", std::nullopt}, {"--1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DeviceOverride::ParseUtcOffset(c.text), c.minutes) << c.text;
}

TEST(DeviceOverrideTest, TheLocalTimeMovesWithTheZoneAcrossDays) {
    // 00:30 on 1 March in UTC+1 is 23:30 on 29 February UTC, 18:30 the same day in UTC-5.
    const engine::LocalDateTime t{.year = 2024, .month = 3, .day = 1, .hour = 0, .minute = 30, .second = 5,
                                  .utc_offset_minutes = 60};
    const engine::LocalDateTime moved = engine::DeviceOverride::InZone(t, -300);
    EXPECT_EQ(moved.year, 2024);
    EXPECT_EQ(moved.month, 2);
    EXPECT_EQ(moved.day, 29);
    EXPECT_EQ(moved.hour, 18);
    EXPECT_EQ(moved.minute, 30);
    EXPECT_EQ(moved.second, 5);
    EXPECT_EQ(moved.utc_offset_minutes, -300);

    auto inner = std::make_unique<engine::FakeDevice>();
    inner->now = t;
    inner->language = "de";
    // The wrapper takes over the inner device, so its fields are filled in before the move.
    engine::DeviceOverride device(std::move(inner), std::string("zh_CN"), 330);
    EXPECT_EQ(device.Locale(), "zh_CN");
    // The language comes from the overriding locale and not from the inner device's "de".
    EXPECT_EQ(device.Language(), "zh");
    EXPECT_EQ(device.Now().utc_offset_minutes, 330);
    // 00:30 in UTC+1 is 23:30 UTC, and 330 minutes later it is 05:00.
    EXPECT_EQ(device.Now().hour, 5);
}

TEST(DeviceOverrideTest, LocalesNameTheirLanguageAndChineseScript) {
    using L = engine::SystemLanguage;
    struct Case {
        const char* locale;
        L language;
    };
    // Case, separator and an encoding suffix do not matter. For Chinese either the region or the
    // script decides, and a bare "zh" stays undecided between the two.
    for (const Case& c : {Case{"fr_FR.UTF-8", L::French}, Case{"pl", L::Polish}, Case{"zh_CN", L::ChineseSimplified},
                          Case{"zh-Hans-CN", L::ChineseSimplified}, Case{"zh_TW", L::ChineseTraditional},
                          Case{"zh-Hant", L::ChineseTraditional}, Case{"zh", L::Chinese}, Case{"EN_us", L::English},
                          Case{"C", L::Unknown}, Case{"", L::Unknown}}) {
        EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.language) << c.locale;
    }
    EXPECT_STREQ(engine::SystemLanguageName(L::ChineseSimplified), "Chinese (Simplified)");
}

}  // namespace
