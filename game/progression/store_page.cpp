/*
 * Joins a fixed https prefix and an app identifier into one address, and yields nothing unless
 * both parts pass their checks.
 */
#include "game/progression/store_page.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/system_device.h"

namespace game {

bool StorePage::IsValidPrefix(const std::string& prefix) {
    // Searching back from position 0 can match only at the very start, which makes this a
    // case-sensitive prefix test.
    if (prefix.rfind("https://", 0) != 0) return false;
    return engine::SystemDevice::IsOpenableUrl(prefix);
}

bool StorePage::IsValidIdentifier(const std::string& identifier) {
    return !identifier.empty() &&
           std::all_of(identifier.begin(), identifier.end(), [](char c) {
               // isalnum is undefined for a negative char, hence the cast.
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_';
           });
}

void StorePage::Validate(engine::AssetErrors& errors) const {
    if (!IsValidPrefix(app_details_prefix)) {
        errors.AddField("app_details_prefix",
                        "must be an https address with a host and no spaces or quotes, found \"" +
                            app_details_prefix + "\"");
    }
}

std::optional<std::string> StorePage::UrlFor(const std::string& identifier) const {
    if (!IsValidPrefix(app_details_prefix) || !IsValidIdentifier(identifier)) return std::nullopt;
    // Joined without escaping, as the characters allowed in an identifier need none.
    return app_details_prefix + identifier;
}

}  // namespace game
