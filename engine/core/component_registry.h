#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

/// Component types by name, so that templates can create them. Every component type that a
/// template may name is registered once at start-up (engine types by the engine, game types in
/// game/scenes).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register() {
        Factories()[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    /// A new component of the named type, or null when the name is unknown.
    static std::unique_ptr<Component> Create(const std::string& type_name);
    static bool Has(const std::string& type_name);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, Factory>& Factories();
};

}  // namespace engine
