/*
 * Turns a locale name into a SystemLanguage value and such a value into its English name. Both
 * directions search kLanguages from the top, but the two written forms of Chinese are not in that
 * table and are handled in code before the search. Input that matches nothing gives Unknown.
 */
#include "engine/platform/system_language.h"

#include <cctype>
#include <string>

namespace engine {

namespace {
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Entry {
    const char* code;
    SystemLanguage language;
    const char* name;
};
// Two codes, "nb" and "no", share one language. Codes must be in lower case, because they are
// compared with lowered input.
constexpr Entry kLanguages[] = {
    {"ar", SystemLanguage::Arabic, "Arabic"},       {"zh", SystemLanguage::Chinese, "Chinese"},
    {"cs", SystemLanguage::Czech, "Czech"},         {"da", SystemLanguage::Danish, "Danish"},
    {"nl", SystemLanguage::Dutch, "Dutch"},         {"en", SystemLanguage::English, "English"},
    {"fi", SystemLanguage::Finnish, "Finnish"},     {"fr", SystemLanguage::French, "French"},
    {"de", SystemLanguage::German, "German"},       {"el", SystemLanguage::Greek, "Greek"},
    {"he", SystemLanguage::Hebrew, "Hebrew"},       {"hi", SystemLanguage::Hindi, "Hindi"},
    {"hu", SystemLanguage::Hungarian, "Hungarian"}, {"id", SystemLanguage::Indonesian, "Indonesian"},
    {"it", SystemLanguage::Italian, "Italian"},     {"ja", SystemLanguage::Japanese, "Japanese"},
    {"ko", SystemLanguage::Korean, "Korean"},       {"nb", SystemLanguage::Norwegian, "Norwegian"},
    {"no", SystemLanguage::Norwegian, "Norwegian"}, {"pl", SystemLanguage::Polish, "Polish"},
    {"pt", SystemLanguage::Portuguese, "Portuguese"}, {"ro", SystemLanguage::Romanian, "Romanian"},
    {"ru", SystemLanguage::Russian, "Russian"},     {"es", SystemLanguage::Spanish, "Spanish"},
    {"sv", SystemLanguage::Swedish, "Swedish"},     {"th", SystemLanguage::Thai, "Thai"},
    {"tr", SystemLanguage::Turkish, "Turkish"},     {"uk", SystemLanguage::Ukrainian, "Ukrainian"},
    {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
};
}  // namespace

// Drops the encoding and modifier, then splits at the first separator: "zh_Hant_HK.UTF-8" gives
// code "zh" and rest "hant_hk", which is ChineseTraditional.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t split = locale.find_first_of("_-");
    const std::string code = Lower(locale.substr(0, split));
    const std::string rest = split == std::string_view::npos ? "" : Lower(locale.substr(split + 1));
    if (code == "zh") {
        // The script is tested as a prefix because a region may follow it, and it outweighs that
        // region: "zh_Hans_HK" is simplified, although "zh_HK" is traditional.
        if (rest.starts_with("hans") || rest == "cn" || rest == "sg") return SystemLanguage::ChineseSimplified;
        if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    // For other languages the region plays no part, so "pt_BR" and "pt_PT" both give Portuguese.
    for (const Entry& e : kLanguages) {
        if (code == e.code) return e.language;
    }
    return SystemLanguage::Unknown;
}

// The returned pointer refers to a string literal, so it stays valid and must not be freed.
const char* SystemLanguageName(SystemLanguage language) {
    if (language == SystemLanguage::ChineseSimplified) return "Chinese (Simplified)";
    if (language == SystemLanguage::ChineseTraditional) return "Chinese (Traditional)";
    for (const Entry& e : kLanguages) {
        if (e.language == language) return e.name;
    }
    return "Unknown";
}

}  // namespace engine
