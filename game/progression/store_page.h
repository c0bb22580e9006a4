#pragma once

#include <optional>
#include <string>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"

namespace game {

/// Where the rating prompt sends a player who gives four or five stars: the app store's
/// app-details page, a fixed address prefix per build (assets/data/store_page.json) followed by
/// the app's identifier. Nothing else ever goes into the address.
struct StorePage {
    static constexpr const char* kPath = "data/store_page.json";

    /// The app-details page up to the identifier ("https://store.example/details?id=").
    std::string app_details_prefix;

    void Fields(engine::FieldVisitor& v) { v("app_details_prefix", app_details_prefix); }
    /// Called by the table loader: the prefix must be a plain https address.
    void Validate(engine::AssetErrors& errors) const;

    /// True for an https address with a host, made only of the characters an address may hold.
    static bool IsValidPrefix(const std::string& prefix);
    /// True for a reverse-domain identifier: letters, digits, '.' and '_', not empty.
    static bool IsValidIdentifier(const std::string& identifier);
    /// The page of `identifier`; nothing when the prefix or the identifier is not valid.
    std::optional<std::string> UrlFor(const std::string& identifier) const;
};

}  // namespace game
