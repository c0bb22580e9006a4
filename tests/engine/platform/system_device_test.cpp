/*
 * Tests the device against the real operating system: opening links through a child process, local
 * time by zone, and the language taken from the locale variables. The link tests swap the opener
 * program for true, a recording shell script or a path that does not exist, and follow the child
 * with waitid and waitpid. Those waits can pick up any child of the test process, so the link
 * tests count on no other child being around. The time and language tests change the environment
 * through ScopedEnv, which puts the old values back after each case.
 */
#include "engine/platform/system_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/platform/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Blocks until a child of this process has exited and returns its id, leaving it unreaped so
// that the test can see whether the device reaps it.
pid_t WaitForExitedChild() {
    siginfo_t info{};
    // WNOWAIT leaves the exited child waitable. P_ALL takes whichever child has exited, so the id
    // is certain only while there is a single one.
    if (waitid(P_ALL, 0, &info, WEXITED | WNOWAIT) != 0) return -1;
    return info.si_pid;
}

bool IsReaped(pid_t pid) {
    errno = 0;
    return waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Counts running and finished children alike: waitpid gives 0 for a running one and the id of a
// finished one, so only a process with none gets ECHILD.
bool HasNoChildren() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class SystemDeviceOpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEnabled(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEnabled(true);
    }

    // An opener that writes how many arguments it got and the first one beside itself.
    fs::path WriteRecordingOpener() {
        const fs::path script = dir_.path() / "opener";
        // $0.args puts the record next to the script as opener.args, where RecordedArguments looks
        // for it. The count comes first, so a URL split into several arguments would show as a
        // number other than 1.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.args\"\n";
        // Without execute permission the script could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    std::string RecordedArguments() {
        std::ifstream in(dir_.path() / "opener.args", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    test::TempDir dir_;
};

// Covers missing and wrong schemes, empty hosts, control characters, spaces, quotes, backticks,
// pipes and bytes above 127. A semicolon is not what gets a row refused, as the accepted list has
// one in a query; in the rows that look like shell commands the spaces are enough, as "a b" shows.
const char* const kRefusedUrls[] = {
    "",
    "file:///etc/passwd",
    "javascript:alert(1)",
    "; rm -rf ~",
    "https://example.com; rm -rf ~",
    "https://example.com/\nrm -rf ~",
    "https://example.com/\r\nHeader: x",
    "https://example.com/\x1b[2J",
    "https://example.com/\x7f",
    "https://example.com/a b",
    "https://example.com/\"quoted\"",
    "https://example.com/`id`",
    "https://example.com/a|b",
    " https://example.com",
    "http://",
    "https://",
    "http:///etc/passwd",
    "http:example.com",
    "ftp://example.com/file",
    "mailto:someone@example.com",
    "https://ex\xc3\xa4mple.com",
};

class SystemDeviceRefusedUrlTest : public SystemDeviceOpenUrlTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(SystemDeviceRefusedUrlTest, IsNeitherAcceptedNorLaunched) {
    const std::string url = GetParam();
    // The rule is checked by itself first and then through OpenUrl, so a launch that skipped the
    // rule would be noticed.
    EXPECT_FALSE(SystemDevice::IsOpenableUrl(url));
    // "true" would start and succeed, so a false here can only come from the refusal.
    SystemDevice device("true");
    EXPECT_FALSE(device.OpenUrl(url));
    // A child that had been started and not yet reaped would be found here, whether running or
    // finished.
    EXPECT_TRUE(HasNoChildren());
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    // Some of these URLs contain line breaks, which would split the entry if they were copied into
    // the log as they are.
    EXPECT_EQ(Log::Captured()[0].text.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Urls, SystemDeviceRefusedUrlTest, ::testing::ValuesIn(kRefusedUrls));

// The fourth row has characters that a shell would act on, such as $( and quotes. They must arrive
// unchanged, so no shell may interpret the URL on its way to the opener.
const char* const kAcceptedUrls[] = {
    "https://example.com",
    "http://example.com/",
    "HTTPS://Example.COM/Path#top",
    "https://example.com:8443/a%20b?x=1&y=$(id);z='q'",
    "https://play.example.com/store/apps/details?id=com.rideduzu.game",
};

class SystemDeviceAcceptedUrlTest : public SystemDeviceOpenUrlTest,
                                    public ::testing::WithParamInterface<const char*> {};

TEST_P(SystemDeviceAcceptedUrlTest, ReachesTheOpenerAsOneUntouchedArgument) {
    const std::string url = GetParam();
    EXPECT_TRUE(SystemDevice::IsOpenableUrl(url));
    SystemDevice device(WriteRecordingOpener().string());
    ASSERT_TRUE(device.OpenUrl(url));
    // OpenUrl does not wait for the opener, so wait for its exit here; only then is the record
    // sure to be complete.
    const pid_t opener = WaitForExitedChild();
    ASSERT_GT(opener, 0);
    EXPECT_EQ(RecordedArguments(), "1\n" + url);
}

INSTANTIATE_TEST_SUITE_P(Urls, SystemDeviceAcceptedUrlTest, ::testing::ValuesIn(kAcceptedUrls));

TEST_F(SystemDeviceOpenUrlTest, FinishedOpenersAreReapedAtTheNextCall) {
    SystemDevice device("true");
    ASSERT_TRUE(device.OpenUrl("https://example.com"));
    const pid_t opener = WaitForExitedChild();
    ASSERT_GT(opener, 0);
    EXPECT_FALSE(IsReaped(opener));  // a zombie until the device looks again

    EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(IsReaped(opener));
}

TEST_F(SystemDeviceOpenUrlTest, FinishedOpenersAreReapedWhenTheDeviceGoes) {
    // Declared outside the block so that the id is still known once the device has been destroyed.
    pid_t opener = -1;
    {
        SystemDevice device("true");
        ASSERT_TRUE(device.OpenUrl("https://example.com"));
        opener = WaitForExitedChild();
        ASSERT_GT(opener, 0);
    }
    // WaitForExitedChild left the child unreaped, so it is the device's destructor that must have
    // reaped it.
    EXPECT_TRUE(IsReaped(opener));
}

TEST_F(SystemDeviceOpenUrlTest, AnOpenerThatCannotStartReportsFailure) {
    SystemDevice device((dir_.path() / "no-such-opener").string());
    EXPECT_FALSE(device.OpenUrl("https://example.com"));
    // A failed start must not leave a zombie either: any process made for the attempt has to be
    // reaped by the time OpenUrl returns.
    EXPECT_TRUE(HasNoChildren());
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
    EXPECT_THAT(Log::Captured()[0].text, ::testing::HasSubstr("no-such-opener"));
}

struct TimeCase {
    const char* name;
    const char* tz;
    std::time_t time;
    // The last field is the offset from UTC in minutes, positive to the east. With 420, 22:13:20
    // UTC becomes 05:13:20 on the next day.
    LocalDateTime want;
};

// 1700000000 is 2023-11-14 22:13:20 UTC; 1690000000 is 2023-07-22 04:26:40 UTC.
const TimeCase kTimeCases[] = {
    {"Utc", "UTC", 1700000000, {2023, 11, 14, 22, 13, 20, 0}},
    {"HoChiMinhIsAheadIntoTheNextDay",
     "Asia/Ho_Chi_Minh",
     1700000000,
     {2023, 11, 15, 5, 13, 20, 420}},
    {"BerlinWinter", "Europe/Berlin", 1700000000, {2023, 11, 14, 23, 13, 20, 60}},
    {"BerlinSummerCountsDaylightSaving",
     "Europe/Berlin",
     1690000000,
     {2023, 7, 22, 6, 26, 40, 120}},
    {"NewYorkIsBehindOnTheDayBefore",
     "America/New_York",
     1690000000,
     {2023, 7, 22, 0, 26, 40, -240}},
    {"KolkataHasHalfHours", "Asia/Kolkata", 1700000000, {2023, 11, 15, 3, 43, 20, 330}},
};

class SystemDeviceTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(SystemDeviceTimeTest, LocalTimeFollowsTheZone) {
    const TimeCase& c = GetParam();
    test::ScopedEnv tz("TZ", c.tz);
    // The two Berlin rows expect 60 and 120 for the same zone, so the offset must come from the
    // given moment and not from the zone alone or from today's date.
    const LocalDateTime got = SystemDevice::LocalDateTimeAt(c.time);
    EXPECT_EQ(got.year, c.want.year);
    EXPECT_EQ(got.month, c.want.month);
    EXPECT_EQ(got.day, c.want.day);
    EXPECT_EQ(got.hour, c.want.hour);
    EXPECT_EQ(got.minute, c.want.minute);
    EXPECT_EQ(got.second, c.want.second);
    EXPECT_EQ(got.utc_offset_minutes, c.want.utc_offset_minutes);
}

INSTANTIATE_TEST_SUITE_P(Zones, SystemDeviceTimeTest, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemDeviceNowTest, OffsetFollowsTz) {
    // One device serves both zones, so it must look up the zone at each call and not keep the one
    // it was built in.
    SystemDevice device;
    {
        test::ScopedEnv tz("TZ", "UTC");
        EXPECT_EQ(device.Now().utc_offset_minutes, 0);
    }
    {
        // Vietnam keeps no daylight saving, so this holds on any date.
        test::ScopedEnv tz("TZ", "Asia/Ho_Chi_Minh");
        EXPECT_EQ(device.Now().utc_offset_minutes, 420);
    }
}

struct LocaleCase {
    const char* locale;
    const char* want;
};

// The part before an underscore, dot or at sign counts when it is exactly two letters, and it is
// put in lower case: DE_de gives de. Three letters as in fil, a digit as in 1x, the names C and
// POSIX and an empty string all give en.
const LocaleCase kLocaleCases[] = {
    {"vi_VN.UTF-8", "vi"}, {"en_US.UTF-8", "en"},
    {"DE_de", "de"},       {"fr", "fr"},
    {"pt_BR@euro", "pt"},  {"ja.eucJP", "ja"},
    {"C", "en"},           {"POSIX", "en"},
    {"C.UTF-8", "en"},     {"", "en"},
    {"fil_PH", "en"},      {"1x_YY", "en"},
};

class SystemDeviceLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemDeviceLocaleTest, GivesTheTwoLetterLanguage) {
    EXPECT_EQ(SystemDevice::LanguageFromLocale(GetParam().locale), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Locales, SystemDeviceLocaleTest, ::testing::ValuesIn(kLocaleCases));

struct LanguageEnvCase {
    const char* name;
    // nullopt unsets a variable, while an empty string leaves it set to nothing; both must be
    // passed over in favour of the next one.
    std::optional<std::string> lc_all, lc_messages, lang;
    const char* want;
};

// LC_ALL goes before LC_MESSAGES and that before LANG, and the first one with a value decides. C
// counts as a value, so LC_ALL=C gives en although LANG asks for vi.
const LanguageEnvCase kLanguageEnvCases[] = {
    {"NothingSet", std::nullopt, std::nullopt, std::nullopt, "en"},
    {"LangOnly", std::nullopt, std::nullopt, "vi_VN.UTF-8", "vi"},
    {"MessagesOverLang", std::nullopt, "fr_FR.UTF-8", "vi_VN.UTF-8", "fr"},
    {"AllOverEverything", "de_DE.UTF-8", "fr_FR.UTF-8", "vi_VN.UTF-8", "de"},
    {"EmptyValuesAreSkipped", "", "", "es_ES", "es"},
    {"CInFrontWins", "C", std::nullopt, "vi_VN.UTF-8", "en"},
};

class SystemDeviceLanguageTest : public ::testing::TestWithParam<LanguageEnvCase> {};

TEST_P(SystemDeviceLanguageTest, ReadsTheLocaleEnvironmentInPosixOrder) {
    const LanguageEnvCase& c = GetParam();
    // Every case sets or unsets all three, so the locale of the machine running the test cannot
    // leak in.
    test::ScopedEnv lc_all("LC_ALL", c.lc_all);
    test::ScopedEnv lc_messages("LC_MESSAGES", c.lc_messages);
    test::ScopedEnv lang("LANG", c.lang);
    // The device is made after the variables are in place, so the case holds whether they are read
    // on construction or on the call.
    EXPECT_EQ(SystemDevice().Language(), c.want);
}

INSTANTIATE_TEST_SUITE_P(Environments, SystemDeviceLanguageTest,
                         ::testing::ValuesIn(kLanguageEnvCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
