/*
 * Keeps one factory for each component name in a sorted map, so Names comes out in alphabetical
 * order and registering a name again replaces its factory.
 */
#include "engine/core/component_registry.h"

#include "engine/core/component.h"

namespace engine {

std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Factories() {
    // Built on first use, so registration works even during static initialisation in other source
    // files.
    static std::map<std::string, Factory> factories;
    return factories;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type_name) {
    auto it = Factories().find(type_name);
    if (it == Factories().end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(const std::string& type_name) {
    return Factories().count(type_name) > 0;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace engine
