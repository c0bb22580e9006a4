#pragma once

#include <string>
#include <vector>

namespace engine {

/// Collects designer-data errors while assets load. Each message names the file, the object
/// path inside it and the field, so that a designer can find the mistake at once:
///   templates/stickman.json: stickman/head: Bone.force_break_bone: expected a number
class AssetErrors {
public:
    /// Adds an error at the current place.
    void Add(const std::string& message);
    /// Adds an error for a named field at the current place.
    void AddField(const std::string& field, const std::string& message);

    bool empty() const { return messages_.empty(); }
    const std::vector<std::string>& messages() const { return messages_; }
    void Merge(const AssetErrors& other);

    /// The place that following messages refer to; restored by the returned guard.
    struct Scope {
        Scope(AssetErrors& errors, std::string file, std::string object, std::string component);
        ~Scope();
        AssetErrors& errors;
        std::string saved_file, saved_object, saved_component;
    };
    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }
    const std::string& component() const { return component_; }
    void set_file(std::string file) { file_ = std::move(file); }
    void set_object(std::string object) { object_ = std::move(object); }
    void set_component(std::string component) { component_ = std::move(component); }

private:
    std::string Where(const std::string& field) const;
    std::vector<std::string> messages_;
    std::string file_, object_, component_;
};

}  // namespace engine
