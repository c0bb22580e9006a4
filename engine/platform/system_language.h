#pragma once

#include <string_view>

namespace engine {

/// The engine's fixed list of device languages. `Unknown` is also the "no language" value:
/// a caller passing it means "the device's language".
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

/// The language of a locale ("fr_FR.UTF-8" French, "pl" Polish, "zh_CN" and "zh-Hans" Chinese
/// (Simplified), "zh_TW" and "zh-Hant" Chinese (Traditional), plain "zh" Chinese); Unknown for
/// anything else.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
/// The language's English name ("Chinese (Simplified)").
const char* SystemLanguageName(SystemLanguage language);

}  // namespace engine
