#pragma once

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/push_platform.h"
#include "engine/platform/system_language.h"

namespace game::KSDK {

/// Push-notification topics: every device joins "all-" + its language code and "all-" + code
/// + its whole-hour time zone ("all-fr1", "all-es-3"), and moves both when either changes
/// between launches (the old ones are left first; only once both are gone are the new ones
/// joined and remembered). All state is static; `Initialize` runs once per process.
class Notification {
public:
    using FinishAction = std::function<void(bool complete, const std::string& error)>;

    static inline bool IsInitialized = false;
    /// Real seconds since start-up when Initialize ran.
    static inline float InitTime = 0;
    /// Debug mode: a message handler and logging of every finished operation. Off in the game.
    static inline bool IsDebug = false;
    /// The last device token received.
    static inline std::string Token;
    static inline std::string LanguageCode;
    static inline int TimeZoneHours = 0;
    /// Unsubscriptions that succeeded in this process.
    static inline int unsubscribeOkCount = 0;
    /// The game's hooks.
    static inline std::function<void(const std::string&)> OnTokenReceived;
    static inline std::function<void(const engine::PushMessage&)> OnMessageReceived;

    /// Device language → language code; any other language gives "en".
    static const std::map<engine::SystemLanguage, std::string>& SupportedLanguages();
    /// Display names → languages; the game does not use it.
    static const std::map<std::string, engine::SystemLanguage>& LanguageDictionary();
    /// The device's language.
    static engine::SystemLanguage GetLanguage();

    /// Saved keys of the topics last subscribed.
    static constexpr const char* kLanguageKey = "Notification.LanguageCode";
    static constexpr const char* kTimeZoneKey = "Notification.TimeZoneHours";
    static constexpr int kNoTimeZone = INT_MIN;
    static std::string SubscribedLanguageCode();
    static int SubscribedTimeZoneHours();

    /// Chooses the language code (Unknown: the device's language) and the time-zone hours
    /// (none: the device's offset at the current local time, daylight saving included,
    /// truncated toward zero: +5:30 gives 5), hooks the platform's events, asks for permission
    /// and subscribes or moves the topics. Does nothing the second time.
    static void Initialize(engine::SystemLanguage language = engine::SystemLanguage::Unknown,
                           std::optional<int> utc_offset_minutes = std::nullopt);
    /// Remembers the current code and hours, then joins their two topics (no finish actions).
    static void SubscribeNew();
    static void SubscribeAsync(const std::string& topic, FinishAction onFinish);
    static void UnsubscribeAsync(const std::string& topic, FinishAction onFinish);
    /// The finish action of the two unsubscriptions: after the second success, SubscribeNew.
    static void CheckUnsubscribeOk(bool complete, const std::string& error);
    /// Turns a finished task into (complete, error) and passes it to `onFinish` when set.
    static void ActiveFinishEvent(const FinishAction& onFinish, const engine::PushTask& task,
                                  const std::string& operation);
    /// The (complete, error) pair of a finished task.
    static std::pair<bool, std::string> Describe(const engine::PushTask& task, const std::string& operation);

    static std::string LanguageTopic(const std::string& code) { return "all-" + code; }
    static std::string TimeZoneTopic(const std::string& code, int hours) { return "all-" + code + std::to_string(hours); }
    /// The language code of a device language ("en" outside the map).
    static std::string CodeFor(engine::SystemLanguage language);
    /// Whole hours of a UTC offset in minutes, truncated toward zero.
    static int HoursOf(int utc_offset_minutes) { return utc_offset_minutes / 60; }

    static void OnTokenReceivedHandler(const std::string& token);
    static void OnMessageReceivedHandler(const engine::PushMessage& message);

    /// Back to a fresh process.
    static void Reset();
};

}  // namespace game::KSDK
