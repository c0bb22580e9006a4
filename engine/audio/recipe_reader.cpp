/*
 * Reads the fields of one JSON object by key and reports problems to a shared AssetErrors under
 * the field's dotted path. The typed getters go through Get, which records the key in read_;
 * Finish then reports keys that were never recorded, so it belongs after the last read. If the
 * json is not an object, the constructor reports that once and lookups find nothing. The reader
 * keeps a pointer to the json, which must outlive it.
 */
#include "engine/audio/recipe_reader.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {

RecipeReader::RecipeReader(const nlohmann::json& json, std::string path, AssetErrors& errors)
    : object_(json.is_object() ? &json : nullptr), path_(std::move(path)), errors_(errors) {
    if (!object_) ErrorHere("expected an object");
}

// Does not record the key, so a field that is only tested with Has is still reported by Finish.
bool RecipeReader::Has(const char* key) const {
    return object_ && object_->contains(key);
}

const nlohmann::json* RecipeReader::Get(const char* key) {
    read_.insert(key);
    if (!object_) return nullptr;
    const auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

bool RecipeReader::CheckLimits(double value, const std::string& path, Limits limits) {
    // With above_min the lower bound itself is excluded: for a min of 0, 0 fails and 0.5 passes.
    const bool above = limits.above_min ? value > limits.min : value >= limits.min;
    if (above && value <= limits.max) return true;
    std::string message;
    // An infinite bound means no limit on that side, so the message names only the other one, as
    // in "must be at least 0, got -2".
    if (std::isinf(limits.max)) {
        message = fmt::format("must be {} {}", limits.above_min ? "above" : "at least", limits.min);
    } else if (std::isinf(limits.min)) {
        message = fmt::format("must be at most {}", limits.max);
    } else if (limits.above_min) {
        message = fmt::format("must be above {} and at most {}", limits.min, limits.max);
    } else {
        message = fmt::format("must be between {} and {}", limits.min, limits.max);
    }
    message += fmt::format(", got {}", value);
    errors_.AddField(path, message);
    return false;
}

std::optional<double> RecipeReader::OptionalNumber(const char* key, Limits limits) {
    const nlohmann::json* value = Get(key);
    if (!value) return std::nullopt;
    if (!value->is_number()) {
        Error(key, "expected a number");
        return std::nullopt;
    }
    const double number = value->get<double>();
    if (!CheckLimits(number, PathOf(key), limits)) return std::nullopt;
    return number;
}

double RecipeReader::Number(const char* key, double fallback, Limits limits) {
    // An absent field and a rejected one both give the fallback; only the error list tells them
    // apart.
    return OptionalNumber(key, limits).value_or(fallback);
}

std::optional<double> RecipeReader::RequiredNumber(const char* key, Limits limits) {
    // Without the ok() test, a value that is not an object would also report each required field
    // as missing.
    if (ok() && !Has(key)) {
        Error(key, "missing");
        return std::nullopt;
    }
    return OptionalNumber(key, limits);
}

std::optional<long long> RecipeReader::OptionalInteger(const char* key, Limits limits) {
    const nlohmann::json* value = Get(key);
    if (!value) return std::nullopt;
    // A float with no fraction counts as whole: 4.0 is accepted and 4.5 is not.
    if (!value->is_number_integer() &&
        !(value->is_number_float() && value->get<double>() == std::floor(value->get<double>()))) {
        Error(key, "expected a whole number");
        return std::nullopt;
    }
    const double number = value->get<double>();
    // Checked before the cast, so finite limits also keep the conversion to long long in range.
    if (!CheckLimits(number, PathOf(key), limits)) return std::nullopt;
    return static_cast<long long>(number);
}

std::optional<std::string> RecipeReader::OptionalString(const char* key) {
    const nlohmann::json* value = Get(key);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        Error(key, "expected a string");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string RecipeReader::PathOf(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

void RecipeReader::Error(const std::string& key, const std::string& message) {
    errors_.AddField(PathOf(key), message);
}

void RecipeReader::ErrorHere(const std::string& message) {
    // An empty path stands for the root, which has no field name to attach the message to.
    if (path_.empty()) {
        errors_.Add(message);
    } else {
        errors_.AddField(path_, message);
    }
}

void RecipeReader::Finish() {
    if (!object_) return;
    for (const auto& [key, value] : object_->items()) {
        if (!read_.contains(key)) Error(key, "unknown field");
    }
}

}  // namespace engine
