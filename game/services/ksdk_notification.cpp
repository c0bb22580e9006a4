/*
 * Keeps the device on two push topics and saves which ones in the key-value store, so a later
 * launch can tell whether they still fit. Initialize compares the saved pair with the new one,
 * then either subscribes at once or starts two unsubscriptions whose successes, counted in
 * CheckUnsubscribeOk, lead to SubscribeNew. Both directions go through Start, and a finished task
 * reaches its action by way of ActiveFinishEvent and Describe. IsDebug has to be set before
 * Initialize for the message handler to be hooked.
 */
#include "game/services/ksdk_notification.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace game::KSDK {

namespace {
engine::PushPlatform* Platform() {
    engine::Engine* engine = engine::Engine::current();
    return engine ? engine->GetSystem<engine::PushPlatform>() : nullptr;
}
// Needs a current engine, unlike Platform, which gives null without one; Initialize checks the
// engine before it reads the store.
engine::KeyValueStore& Store() { return engine::Engine::current()->store(); }
}  // namespace

const std::map<engine::SystemLanguage, std::string>& Notification::SupportedLanguages() {
    using L = engine::SystemLanguage;
    static const std::map<L, std::string> map = {
        {L::English, "en"},    {L::Russian, "ru"},   {L::Korean, "ko"},     {L::Japanese, "ja"},
        {L::Chinese, "zh"},    {L::Spanish, "es"},   {L::Thai, "th"},       {L::German, "de"},
        {L::Portuguese, "pt"}, {L::Italian, "it"},   {L::Indonesian, "id"}, {L::Turkish, "tr"},
        {L::Vietnamese, "vi"}, {L::French, "fr"},
    };
    return map;
}

const std::map<std::string, engine::SystemLanguage>& Notification::LanguageDictionary() {
    using L = engine::SystemLanguage;
    static const std::map<std::string, L> map = {
        {"English", L::English},       {"Vietnamese", L::Vietnamese}, {"Chinese (Simplified)", L::ChineseSimplified},
        {"French", L::French},         {"German", L::German},         {"Hindi", L::English},
        {"Indonesian", L::Indonesian}, {"Italian", L::Italian},       {"Japanese", L::Japanese},
        {"Korean", L::Korean},         {"Portuguese", L::Portuguese}, {"Russian", L::Russian},
        {"Spanish", L::Spanish},       {"Thai", L::Thai},             {"Turkish", L::Turkish},
    };
    return map;
}

engine::SystemLanguage Notification::GetLanguage() {
    engine::Engine* engine = engine::Engine::current();
    return engine ? engine::SystemLanguageFromLocale(engine->device().Locale()) : engine::SystemLanguage::Unknown;
}

std::string Notification::SubscribedLanguageCode() { return Store().GetString(kLanguageKey, ""); }
// A missing key gives INT_MIN, which HoursOf cannot return because it divides an int by 60, so an
// absent zone never equals a real one.
int Notification::SubscribedTimeZoneHours() { return Store().GetInt(kTimeZoneKey, kNoTimeZone); }

std::string Notification::CodeFor(engine::SystemLanguage language) {
    const auto& map = SupportedLanguages();
    auto it = map.find(language);
    return it == map.end() ? "en" : it->second;
}

void Notification::Initialize(engine::SystemLanguage language, std::optional<int> utc_offset_minutes) {
    if (IsInitialized) return;
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return;
    if (language == engine::SystemLanguage::Unknown) language = GetLanguage();
    LanguageCode = CodeFor(language);
    TimeZoneHours = HoursOf(utc_offset_minutes ? *utc_offset_minutes : engine->device().Now().utc_offset_minutes);

    engine::PushPlatform* platform = Platform();
    if (platform) {
        if (IsDebug) platform->message_received = &OnMessageReceivedHandler;
        platform->token_received = &OnTokenReceivedHandler;
        const std::string label = platform->PermissionRequestName();
        // The label is captured by value so that it outlives Initialize if the answer comes later.
        // The empty action discards the result, and the topic work below does not wait for it.
        platform->RequestPermission([label](const engine::PushTask& task) {
            ActiveFinishEvent([](bool, const std::string&) {}, task, label);
        });
    }

    const std::string old_code = SubscribedLanguageCode();
    const int old_hours = SubscribedTimeZoneHours();
    // Equal values join again, which repeats a join that may have failed earlier. A change in
    // either value leaves both old topics: going from "fr" and 1 to "fr" and 2 leaves "all-fr" and
    // "all-fr1", then joins "all-fr" and "all-fr2".
    if (old_code.empty() || (old_code == LanguageCode && old_hours == TimeZoneHours)) {
        SubscribeNew();
    } else {
        UnsubscribeAsync(LanguageTopic(old_code), &CheckUnsubscribeOk);
        UnsubscribeAsync(TimeZoneTopic(old_code, old_hours), &CheckUnsubscribeOk);
    }
    IsInitialized = true;
    InitTime = engine::Time::realtime_since_startup();
}

void Notification::SubscribeNew() {
    // Saved when the joins are requested, not when they succeed; the next launch with the same
    // values requests them again.
    Store().SetString(kLanguageKey, LanguageCode);
    Store().SetInt(kTimeZoneKey, TimeZoneHours);
    SubscribeAsync(LanguageTopic(LanguageCode), nullptr);
    SubscribeAsync(TimeZoneTopic(LanguageCode, TimeZoneHours), nullptr);
}

namespace {
void Start(bool subscribe, const std::string& topic, Notification::FinishAction onFinish) {
    const std::string operation = subscribe ? "SubscribeAsync" : "UnsubscribeAsync";
    if (Notification::IsDebug) {
        // The wrapper is never empty, so the joins of SubscribeNew are logged although they pass
        // no action. The caller's action runs first, so the line for the second successful
        // unsubscription follows the joins it sets off.
        onFinish = [onFinish = std::move(onFinish), operation, topic](bool complete, const std::string& error) {
            if (onFinish) onFinish(complete, error);
            engine::Log::Info("{} {}: {}{}", operation, topic, complete ? "done" : "not done",
                              error.empty() ? "" : " (" + error + ")");
        };
    }
    engine::PushPlatform* platform = Platform();
    // Without a platform the request is dropped and onFinish is not called.
    if (!platform) return;
    auto done = [onFinish = std::move(onFinish), operation](const engine::PushTask& task) {
        Notification::ActiveFinishEvent(onFinish, task, operation);
    };
    if (subscribe) {
        platform->Subscribe(topic, std::move(done));
    } else {
        platform->Unsubscribe(topic, std::move(done));
    }
}
}  // namespace

void Notification::SubscribeAsync(const std::string& topic, FinishAction onFinish) {
    Start(true, topic, std::move(onFinish));
}

void Notification::UnsubscribeAsync(const std::string& topic, FinishAction onFinish) {
    Start(false, topic, std::move(onFinish));
}

void Notification::CheckUnsubscribeOk(bool complete, const std::string&) {
    // A failure leaves the saved pair as it was, so a later launch that still differs from it
    // tries the move again.
    if (!complete) return;
    ++unsubscribeOkCount;
    if (unsubscribeOkCount == 2) {
        // Two successes take the count from 0 to 1 to 2 and back to 0, which leaves it ready for
        // another pair.
        unsubscribeOkCount = 0;
        SubscribeNew();
    }
}

std::pair<bool, std::string> Notification::Describe(const engine::PushTask& task, const std::string& operation) {
    switch (task.state) {
        case engine::PushTask::State::Canceled:
            return {false, operation + " canceled"};
        case engine::PushTask::State::Faulted: {
            std::string error = operation + " encounted an error";
            // A task may carry several errors: their descriptions are appended in order, and the
            // code is added just for messaging errors.
            for (const engine::PushTaskError& inner : task.errors) {
                if (inner.messaging_error) error += "Error." + inner.code + ": ";
                error += inner.description;
            }
            return {false, error};
        }
        case engine::PushTask::State::Completed:
            break;
    }
    return {true, ""};
}

void Notification::ActiveFinishEvent(const FinishAction& onFinish, const engine::PushTask& task,
                                     const std::string& operation) {
    const auto [complete, error] = Describe(task, operation);
    // Calling an empty std::function throws, and SubscribeNew passes none outside debug mode.
    if (onFinish) onFinish(complete, error);
}

void Notification::OnTokenReceivedHandler(const std::string& token) {
    // Stored before the hook runs, so the hook can also read it from Token.
    Token = token;
    if (OnTokenReceived) OnTokenReceived(token);
}

void Notification::OnMessageReceivedHandler(const engine::PushMessage& message) {
    if (OnMessageReceived) OnMessageReceived(message);
}

// The saved keys are left alone, so the next Initialize compares against them as it would after a
// relaunch.
void Notification::Reset() {
    IsInitialized = false;
    InitTime = 0;
    IsDebug = false;
    Token.clear();
    LanguageCode.clear();
    TimeZoneHours = 0;
    unsubscribeOkCount = 0;
    OnTokenReceived = nullptr;
    OnMessageReceived = nullptr;
}

}  // namespace game::KSDK
