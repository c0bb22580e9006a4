/*
 * Builds the place prefix of each error message from the current file, object and component, and
 * lets nested scopes swap that place and put it back.
 */
#include "engine/core/asset_errors.h"

namespace engine {

// File "a.json", object "stickman/head", component "Bone" and field "mass" give "a.json:
// stickman/head: Bone.mass". Empty parts drop out together with their separators, except that an
// empty file reads "<code>".
std::string AssetErrors::Where(const std::string& field) const {
    std::string where = file_.empty() ? "<code>" : file_;
    if (!object_.empty()) where += ": " + object_;
    if (!component_.empty() || !field.empty()) {
        where += ": ";
        where += component_;
        if (!component_.empty() && !field.empty()) where += ".";
        where += field;
    }
    return where;
}

void AssetErrors::Add(const std::string& message) { messages_.push_back(Where("") + ": " + message); }

void AssetErrors::AddField(const std::string& field, const std::string& message) {
    messages_.push_back(Where(field) + ": " + message);
}

void AssetErrors::Merge(const AssetErrors& other) {
    messages_.insert(messages_.end(), other.messages_.begin(), other.messages_.end());
}

// The old place is copied in the initializer list, before the body overwrites it. Nested scopes
// must end in reverse order, or a stale place comes back.
AssetErrors::Scope::Scope(AssetErrors& e, std::string file, std::string object,
                          std::string component)
    : errors(e), saved_file(e.file_), saved_object(e.object_), saved_component(e.component_) {
    e.file_ = std::move(file);
    e.object_ = std::move(object);
    e.component_ = std::move(component);
}

AssetErrors::Scope::~Scope() {
    errors.file_ = saved_file;
    errors.object_ = saved_object;
    errors.component_ = saved_component;
}

}  // namespace engine
