#pragma once

#include <limits>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/asset_errors.h"

namespace engine {

/// Allowed values of a number field of a recipe.
struct RecipeLimits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    /// True when the value must be strictly greater than `min`.
    bool above_min = false;
};

/// Reads the fields of one JSON object of a sound recipe. Every problem is reported under the
/// field's full path inside the recipe ("layers[2].filter.cutoff: expected a number"), and
/// Finish() reports the keys nobody asked for, so that a misspelt field is never silently
/// ignored. The object and the errors must outlive the reader.
class RecipeReader {
public:
    using Limits = RecipeLimits;
    static constexpr Limits kPositive{.min = 0, .above_min = true};
    static constexpr Limits kNonNegative{.min = 0};
    static constexpr Limits kUnit{.min = 0, .max = 1};

    /// `path` is the object's own path ("layers[2]"; empty for the recipe itself). When `json`
    /// is not an object, an error is reported and every read finds nothing.
    RecipeReader(const nlohmann::json& json, std::string path, AssetErrors& errors);

    bool ok() const { return object_ != nullptr; }
    /// True when the key is present; does not count as reading it.
    bool Has(const char* key) const;
    /// The raw value of a key (marked as read), or null when absent.
    const nlohmann::json* Get(const char* key);

    /// A number field; nullopt when absent or invalid (the latter with an error).
    std::optional<double> OptionalNumber(const char* key, Limits limits = {});
    /// A number field with a default for when it is absent (or invalid, with an error).
    double Number(const char* key, double fallback, Limits limits = {});
    /// A number field that must be present.
    std::optional<double> RequiredNumber(const char* key, Limits limits = {});
    /// A whole-number field; nullopt when absent or invalid (the latter with an error).
    std::optional<long long> OptionalInteger(const char* key, Limits limits = {});
    /// A string field; nullopt when absent or invalid (the latter with an error).
    std::optional<std::string> OptionalString(const char* key);

    /// Checks a number against limits, reporting under `path`; false when it is outside.
    bool CheckLimits(double value, const std::string& path, Limits limits);

    /// The path of a field of this object ("layers[2].filter").
    std::string PathOf(const std::string& key) const;
    /// Reports an error on a field of this object.
    void Error(const std::string& key, const std::string& message);
    /// Reports an error on the object itself.
    void ErrorHere(const std::string& message);
    AssetErrors& errors() { return errors_; }

    /// Reports every key that was never read as an unknown field.
    void Finish();

private:
    const nlohmann::json* object_;
    std::string path_;
    AssetErrors& errors_;
    std::set<std::string> read_;
};

}  // namespace engine
