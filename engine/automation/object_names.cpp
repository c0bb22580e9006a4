/*
 * Finds what a script name refers to in the current world. A leading slash selects a walk from the
 * scene roots; otherwise the text before the first dot is tried as a component type, and only if
 * no such type is registered is the whole name compared with object names. Field values come from
 * the JSON that a component's Inspect writes. The pointers in a result are borrowed, so they must
 * not be kept past the object's life.
 */
#include "engine/automation/object_names.h"

#include "engine/core/component_registry.h"
#include "engine/core/json_field_writer.h"
#include "engine/core/world.h"

namespace engine {

using nlohmann::json;

namespace {

std::vector<Component*> LiveComponentsNamed(const std::string& type) {
    std::vector<Component*> out;
    for (GameObject* object : World::current()->AllObjects(true)) {
        for (const auto& c : object->components()) {
            if (c->alive() && type == c->TypeName()) out.push_back(c.get());
        }
    }
    // Prefer the ones that are live in the game: active and enabled.
    std::vector<Component*> active;
    for (Component* c : out) {
        if (c->is_active_and_enabled()) active.push_back(c);
    }
    // With no active copy the inactive ones are returned, so a component on a hidden object can
    // still be named.
    return active.empty() ? out : active;
}

// Expects a leading slash. For "/Canvas/Menu/Play" the root must be named Canvas, and its
// transform is asked for "Menu/Play". Roots may share a name, so a miss under one goes on to the
// next, through all loaded scenes.
GameObject* FindByPath(const std::string& path) {
    const std::string rest = path.substr(1);
    const auto slash = rest.find('/');
    const std::string head = rest.substr(0, slash);
    for (Scene* scene : World::current()->loaded_scenes()) {
        for (GameObject* root : scene->roots()) {
            if (root->name() != head) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform()->Find(rest.substr(slash + 1))) return t->game_object();
        }
    }
    return nullptr;
}

// Reference fields are inspected as path strings, and this turns one back into its object. Other
// values, and paths that lead nowhere, give null.
GameObject* ObjectFromPathValue(const json& value) {
    if (!value.is_string()) return nullptr;
    const std::string path = value.get<std::string>();
    if (path.empty() || path[0] != '/') return nullptr;
    return FindByPath(path);
}

}  // namespace

json InspectComponent(Component* component) {
    JsonFieldWriter writer(component->game_object(), JsonFieldWriter::Paths::ForPeople);
    component->Inspect(writer);
    return writer.result();
}

ResolvedName ResolveName(const std::string& name) {
    ResolvedName result;
    if (name.empty()) {
        result.error = "empty name";
        return result;
    }
    if (name[0] == '/') {
        result.object = FindByPath(name);
        if (!result.object) result.error = "no object at " + name;
        return result;
    }
    const auto dot = name.find('.');
    const std::string head = name.substr(0, dot);
    // A registered type wins over an object of the same name, which stays reachable by its path.
    // If no copy of the type is live, the result is an error and object names are not tried.
    if (ComponentRegistry::Has(head)) {
        auto components = LiveComponentsNamed(head);
        if (components.empty()) {
            result.error = "no live " + head;
            return result;
        }
        // Several live copies: the first in hierarchy order stands for the type.
        Component* component = components.front();
        result.component = component;
        if (dot == std::string::npos) {
            result.object = component->game_object();
            return result;
        }
        std::string field = name.substr(dot + 1);
        std::optional<std::size_t> index;
        // For "items[2]" the bracket is at 5 and the length is 8, so one character, "2", becomes
        // the digits and "items" stays as the field.
        if (auto bracket = field.find('['); bracket != std::string::npos && field.back() == ']') {
            const std::string digits = field.substr(bracket + 1, field.size() - bracket - 2);
            // Nine digits at most: far past any list, and never past a size_t.
            if (digits.empty() || digits.size() > 9 ||
                digits.find_first_not_of("0123456789") != std::string::npos) {
                result.error = "'[" + digits.substr(0, 24) + "]' is not an entry index (a whole number from 0)";
                return result;
            }
            index = std::stoul(digits);
            field = field.substr(0, bracket);
        }
        const json fields = InspectComponent(component);
        auto it = fields.find(field);
        if (it == fields.end()) {
            result.error = head + " has no field '" + field + "'";
            return result;
        }
        json value = *it;
        if (index) {
            if (!value.is_array() || *index >= value.size()) {
                result.error = head + "." + field + " has no entry " + std::to_string(*index);
                return result;
            }
            value = value[*index];
        }
        // For a plain value the object stays null, yet the result counts as found because the
        // value is set.
        result.object = ObjectFromPathValue(value);
        result.value = std::move(value);
        return result;
    }
    // The whole name is compared here, dots included, so "Door.Left" can name an object as long as
    // Door is not a registered type.
    std::vector<GameObject*> matches;
    for (GameObject* object : World::current()->AllObjects(true)) {
        if (object->name() == name) matches.push_back(object);
    }
    if (matches.empty()) {
        result.error = "no object named '" + name + "'";
    } else {
        // Several objects share the name: the active one wins, else the first.
        result.object = matches.front();
        for (GameObject* m : matches) {
            if (m->active_in_hierarchy()) {
                result.object = m;
                break;
            }
        }
    }
    return result;
}

}  // namespace engine
