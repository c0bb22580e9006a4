#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Component;

/// What a script NAME stands for: an object, and (for `Component.field`) the field's value.
struct ResolvedName {
    GameObject* object = nullptr;   // the object named, or the object a reference field points at
    Component* component = nullptr; // for `Component` and `Component.field`
    std::optional<nlohmann::json> value;  // for `Component.field`: the field as JSON
    std::string error;              // why nothing was found
    explicit operator bool() const { return object != nullptr || value.has_value(); }
};

/// Resolves the names scripts and tests use:
///   `Component`           the object carrying the one live component of that type
///   `Component.field`     the value of that field (an object when it is a reference)
///   `Component.field[i]`  an entry of a list field
///   `/path/from/root`     an object by its path from a scene root (inactive ones too)
///   `name`                the one object of that name (inactive ones too)
ResolvedName ResolveName(const std::string& name);

/// The readable fields of a component (Component::Inspect) as JSON, references as paths.
nlohmann::json InspectComponent(Component* component);

}  // namespace engine
