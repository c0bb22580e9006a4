/*
 * Turns JSON nodes into trees of game objects, and live trees back into JSON, so that copying an
 * object takes the same road as loading a template. BuildNode makes the object, from another file
 * when the node names a template; ApplyOverlay then lays the node's own keys over it and calls
 * BuildNode again for children. Build must be followed by Finish, which resolves the links
 * gathered on the way and then validates the components. Bad input goes to a shared error list and
 * the build carries on, so one pass can report several mistakes.
 */
#include "engine/core/prefab.h"

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/json_field_reader.h"
#include "engine/core/json_field_writer.h"
#include "engine/core/json_text.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

using nlohmann::json;

namespace {

// Levels of children and of templates both count. The root is at depth 0, so depth 24 is still
// built and depth 25 becomes an empty object named "invalid". Copies of live objects pass through
// BuildNode too and have the same limit.
constexpr int kMaxNesting = 24;

const std::set<std::string>& NodeKeys() {
    static const std::set<std::string> keys = {"name",       "tag",      "layer",  "active",
                                               "transform",  "components", "children",
                                               "template",   "override"};
    return keys;
}

// Keys such as "_note" are skipped without an error. An override for a child whose path starts
// with an underscore is skipped the same way.
bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0 || key.rfind("_", 0) == 0; }

std::string StemOf(const std::string& file) {
    auto slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

struct TemplateBuilder::Impl {
    explicit Impl(AssetErrors& e) : errors(e) {}

    AssetErrors& errors;
    TemplateLinker linker;
    // Weak handles, so a root destroyed before Finish reads as null there and is passed over.
    // Entry i belongs to entry i of `built_files`, so both must grow and be cleared together.
    std::vector<Ref<GameObject>> built;
    std::vector<std::string> built_files;  // the file each of `built` came from
    std::vector<std::string> file_stack;

    GameObject* BuildNode(const json& node, const std::string& file, GameObject* file_root,
                          const std::string& path, int depth);
    void ApplyOverlay(GameObject* object, const json& node, const std::string& file,
                      GameObject* refs_base, const std::string& path, int depth);
    void ReadComponent(Component* component, const json& fields, const std::string& file,
                       GameObject* refs_base, const std::string& path, bool adding);
    void ApplyTransform(GameObject* object, const json& t);
};

// A bad node still yields an object, so callers parent the result without a null test. `file_root`
// is null for the root node of a file, which then becomes the base for references in that file;
// deeper nodes pass on the root they were given.
GameObject* TemplateBuilder::Impl::BuildNode(const json& node, const std::string& file,
                                             GameObject* file_root, const std::string& path,
                                             int depth) {
    AssetErrors::Scope scope(errors, file, path, "");
    World* world = World::current();
    if (!node.is_object()) {
        errors.Add("expected an object node, found " + DescribeJson(node));
        return world->CreateDetached("invalid");
    }
    if (depth > kMaxNesting) {
        errors.Add("templates nest too deeply (does a template include itself?)");
        return world->CreateDetached("invalid");
    }
    GameObject* object = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string()) {
            errors.AddField("template", "expected a template path");
            object = world->CreateDetached("invalid");
        } else {
            const std::string inner = it->get<std::string>();
            // Catches indirect loops too: while a.json builds b.json the stack is [a.json,
            // b.json], so b.json cannot name a.json as a template. Files are popped when done, so
            // two siblings may use the same one.
            if (std::find(file_stack.begin(), file_stack.end(), inner) != file_stack.end()) {
                errors.AddField("template", "'" + inner + "' includes itself");
                object = world->CreateDetached(StemOf(inner));
            } else if (auto inner_json = Assets::LoadJson(inner, errors)) {
                file_stack.push_back(inner);
                // The null root makes the inner file's references start at its own root, not at
                // that of the including file.
                object = BuildNode(*inner_json, inner, nullptr, "", depth + 1);
                file_stack.pop_back();
            } else {
                object = world->CreateDetached(StemOf(inner));
            }
        }
    } else {
        std::string name = file_root ? "GameObject" : StemOf(file);
        if (auto n = node.find("name"); n != node.end() && n->is_string()) name = n->get<std::string>();
        object = world->CreateDetached(name);
    }
    // A template child without a name of its own is called what its template calls its root;
    // the errors of its overrides name it so.
    std::string own_path = path;
    // For example, "Car/GameObject" with a template whose root is called "Wheel" becomes
    // "Car/Wheel".
    if (const auto n = node.find("name");
        node.contains("template") && (n == node.end() || !n->is_string()) && !path.empty()) {
        const auto slash = path.find_last_of('/');
        own_path = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + object->name();
    }
    // Runs after the template is complete, so the node's own values win over those of the
    // template.
    ApplyOverlay(object, node, file, file_root ? file_root : object, own_path, depth);
    return object;
}

// Each key is applied by itself: a bad one is reported and leaves the current value, and keys not
// given keep what the template set.
void TemplateBuilder::Impl::ApplyTransform(GameObject* object, const json& t) {
    if (!t.is_object()) return errors.AddField("transform", "expected an object");
    Transform* tr = object->transform();
    for (auto it = t.begin(); it != t.end(); ++it) {
        Vec3 v;
        const std::string& key = it.key();
        if (key == "position") {
            if (!JsonFieldReader::ParseVec3(*it, v) || it->is_number()) {
                errors.AddField("transform.position", "expected [x, y] or [x, y, z]");
                continue;
            }
            tr->set_local_position(v);
        } else if (key == "rotation") {
            if (float z = 0; JsonFieldReader::ParseFloat(*it, z)) {
                tr->set_local_euler_angles(Vec3(0, 0, z));
            } else if (!it->is_number() && JsonFieldReader::ParseVec3(*it, v)) {
                tr->set_local_euler_angles(v);
            } else {
                errors.AddField("transform.rotation", "expected degrees about z or [x, y, z]");
            }
        } else if (key == "scale") {
            // A lone 2 becomes (2, 2, 2), while [2, 3] becomes (2, 3, 1), so a missing z leaves
            // that axis unscaled.
            if (float k = 0; JsonFieldReader::ParseFloat(*it, k)) {
                tr->set_local_scale(Vec3(k));
            } else if (!it->is_number() && JsonFieldReader::ParseVec3(*it, v)) {
                if (it->size() == 2) v.z = 1;
                tr->set_local_scale(v);
            } else {
                errors.AddField("transform.scale", "expected a number or [x, y, z]");
            }
        } else if (!IsComment(key)) {
            errors.AddField("transform." + key, "unknown field");
        }
    }
}

// Fields is run with a reader here and with a writer in WriteNode, so a field it leaves out is
// neither set from JSON nor carried into a copy. `adding` is true for an entry of "components" and
// false when an existing component is changed.
void TemplateBuilder::Impl::ReadComponent(Component* component, const json& fields,
                                          const std::string& file, GameObject* refs_base,
                                          const std::string& path, bool adding) {
    AssetErrors::Scope scope(errors, file, path, component->TypeName());
    JsonFieldReader reader(fields, errors, &linker, refs_base);
    reader.SetOwner(component);
    component->Fields(reader);
    if (auto e = fields.find("enabled"); e != fields.end()) {
        if (e->is_boolean()) {
            component->set_enabled(e->get<bool>());
        } else {
            errors.AddField("enabled", "expected true or false");
        }
    }
    // "enabled" was read above without the reader, so it is named here as a known key. "type" is
    // known only in an entry that creates a component.
    reader.ReportUnknownKeys(adding ? std::set<std::string>{"type", "enabled"}
                                    : std::set<std::string>{"enabled"});
}

// Touches only the keys present, so it serves a new object, the root of a template and the target
// of an override alike.
void TemplateBuilder::Impl::ApplyOverlay(GameObject* object, const json& node,
                                         const std::string& file, GameObject* refs_base,
                                         const std::string& path, int depth) {
    AssetErrors::Scope scope(errors, file, path, "");
    // nlohmann::json sorts object keys, so the order in the file does not matter: "children" and
    // "components" come before "override", which can therefore reach both. A component key with a
    // capital letter, such as "Mover", comes before "components" and finds only a component the
    // object already had.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json& value = *it;
        if (key == "template" || IsComment(key)) {
            continue;
        } else if (key == "name") {
            if (value.is_string()) object->set_name(value.get<std::string>());
            else errors.AddField("name", "expected a text");
        } else if (key == "tag") {
            if (value.is_string()) object->set_tag(value.get<std::string>());
            else errors.AddField("tag", "expected a text");
        } else if (key == "layer") {
            // Numbers 0 to 31 are tried first, then names. NameToLayer gives -1 for an unknown or
            // empty name, so either ends as an error and the layer stays as it was.
            if (long long index = 0; JsonToInt(value, 0, Layers::kCount - 1, index)) {
                object->set_layer(static_cast<int>(index));
            } else if (value.is_string() && Layers::NameToLayer(value.get<std::string>()) >= 0) {
                object->set_layer(Layers::NameToLayer(value.get<std::string>()));
            } else {
                errors.AddField("layer", "unknown layer " + DescribeJson(value));
            }
        } else if (key == "active") {
            if (value.is_boolean()) object->SetActive(value.get<bool>());
            else errors.AddField("active", "expected true or false");
        } else if (key == "transform") {
            ApplyTransform(object, value);
        } else if (key == "components") {
            if (!value.is_array()) {
                errors.AddField("components", "expected a list");
                continue;
            }
            for (const json& entry : value) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    errors.AddField("components", "each component needs a \"type\"");
                    continue;
                }
                const std::string type = entry["type"].get<std::string>();
                auto component = ComponentRegistry::Create(type);
                if (!component) {
                    errors.AddField("components", "unknown component type '" + type + "'");
                    continue;
                }
                // Attached before its fields are read, so Fields runs on a component that already
                // has its object.
                Component* c = object->AttachComponent(std::move(component));
                ReadComponent(c, entry, file, refs_base, path, true);
            }
        } else if (key == "children") {
            if (!value.is_array()) {
                errors.AddField("children", "expected a list");
                continue;
            }
            for (const json& child_node : value) {
                std::string child_name = "GameObject";
                if (child_node.is_object() && child_node.contains("name") && child_node["name"].is_string()) {
                    child_name = child_node["name"].get<std::string>();
                }
                const std::string child_path = path.empty() ? child_name : path + "/" + child_name;
                GameObject* child = BuildNode(child_node, file, refs_base, child_path, depth + 1);
                child->transform()->SetParent(object->transform(), false);
            }
        } else if (key == "override") {
            if (!value.is_object()) {
                errors.AddField("override", "expected an object");
                continue;
            }
            // Keys are component types of this object, or paths to descendants.
            for (auto o = value.begin(); o != value.end(); ++o) {
                if (IsComment(o.key())) continue;
                // Component types are tried first, so a child named like a component of this
                // object cannot be reached by that key.
                if (Component* c = object->GetComponentByName(o.key())) {
                    ReadComponent(c, *o, file, refs_base, path, false);
                    continue;
                }
                GameObject* target = linker.FindPath(object, o.key());
                if (!target || !o->is_object()) {
                    errors.AddField("override", "no component or child '" + o.key() + "'");
                    continue;
                }
                // The target may come from a template, yet `file` and `refs_base` stay those of
                // the overriding node: errors name the file that holds the override, and
                // references start at its root. As this is a full overlay, an override can also
                // add components and children.
                ApplyOverlay(target, *o, file, refs_base, path.empty() ? o.key() : path + "/" + o.key(),
                             depth + 1);
            }
        } else if (Component* c = object->GetComponentByName(key); c && value.is_object()) {
            ReadComponent(c, value, file, refs_base, path, false);
        } else {
            errors.AddField(key, NodeKeys().count(key) ? "invalid value" : "unknown key");
        }
    }
}

TemplateBuilder::TemplateBuilder(AssetErrors& errors) : impl_(std::make_unique<Impl>(errors)) {}
TemplateBuilder::~TemplateBuilder() = default;

// The file goes on the stack first, so that a template naming its own file is caught. Several
// builds may share one Finish.
GameObject* TemplateBuilder::Build(const json& node, const std::string& file) {
    impl_->file_stack.push_back(file);
    GameObject* object = impl_->BuildNode(node, file, nullptr, "", 0);
    impl_->file_stack.pop_back();
    impl_->built.emplace_back(object);
    impl_->built_files.push_back(file);
    return object;
}

void TemplateBuilder::AddRoot(GameObject* root) { impl_->linker.AddRoot(root); }

void TemplateBuilder::Finish() {
    // Links come first, so that Validate sees the references already resolved.
    impl_->linker.Resolve(impl_->errors);
    for (std::size_t i = 0; i < impl_->built.size(); ++i) {
        GameObject* root = impl_->built[i].get();
        if (!root) continue;
        for (Component* c : root->GetComponentsInChildren<Component>(true)) {
            AssetErrors::Scope scope(impl_->errors, impl_->built_files[i],
                                     JsonFieldWriter::NamePath(c->game_object()), c->TypeName());
            c->Validate(impl_->errors);
        }
    }
    impl_->built.clear();
    impl_->built_files.clear();
}

// ---------------------------------------------------------------- instantiation

GameObject* Prefab::BuildDetached(AssetErrors& errors) const {
    TemplateBuilder builder(errors);
    GameObject* object = builder.Build(*json_, path_);
    builder.Finish();
    return object;
}

// With `errors` the caller gets the messages and nothing is logged here; without it they go to the
// log. Links are resolved and components validated before the object joins a parent or a scene.
GameObject* Prefab::Instantiate(Transform* parent, AssetErrors* errors) const {
    AssetErrors local;
    AssetErrors& e = errors ? *errors : local;
    GameObject* object = BuildDetached(e);
    if (parent) {
        object->transform()->SetParent(parent, false);
    } else {
        World::current()->PlaceInScene(object, nullptr);
    }
    if (!errors) {
        for (const auto& m : local.messages()) Log::Error("{}", m);
    }
    return object;
}

GameObject* Instantiate(const AssetRef<Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is not set");
        return nullptr;
    }
    return prefab->Instantiate(parent);
}

namespace {
// The counterpart of ApplyOverlay, using the same keys. It writes no "template" key: parts that
// came from a template are written out in full with their present values, so building the copy
// loads no template file. `root` stays the same through the recursion.
json WriteNode(GameObject* object, GameObject* root) {
    json node;
    node["name"] = object->name();
    node["tag"] = object->tag();
    node["layer"] = object->layer();
    node["active"] = object->active_self();
    const Transform* t = object->transform();
    const Vec3 p = t->local_position();
    const Vec3 r = t->local_euler_angles();
    const Vec3 s = t->local_scale();
    node["transform"] = {{"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {s.x, s.y, s.z}}};
    json components = json::array();
    for (const auto& c : object->components()) {
        // A component marked dead can still be in the list and must not come back in the copy.
        if (!c->alive()) continue;
        JsonFieldWriter writer(root, JsonFieldWriter::Paths::ForCopy);
        c->Fields(writer);
        json entry = std::move(writer.result());
        entry["type"] = c->TypeName();
        if (!c->enabled()) entry["enabled"] = false;
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    json children = json::array();
    for (Transform* child : t->children()) children.push_back(WriteNode(child->game_object(), root));
    node["children"] = std::move(children);
    return node;
}
}  // namespace

// Goes through JSON, so component state that Fields does not expose is not carried over. Without a
// parent, the copy joins the scene of the original.
GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->alive()) {
        Log::Error("Instantiate: the original object is gone");
        return nullptr;
    }
    const json node = WriteNode(original, original);
    AssetErrors errors;
    TemplateBuilder builder(errors);
    GameObject* copy = builder.Build(node, "copy of " + original->name());
    builder.Finish();
    for (const auto& m : errors.messages()) Log::Error("{}", m);
    if (parent) {
        copy->transform()->SetParent(parent, false);
    } else {
        World::current()->PlaceInScene(copy, original->scene());
    }
    return copy;
}

// Loading only parses the file. Unknown keys, wrong component types and looping templates are
// reported when an object is built from it, and again for each further one.
void RegisterPrefabLoader() {
    Assets::RegisterLoader<Prefab>([](const std::string& path, AssetErrors& errors) -> std::shared_ptr<const Prefab> {
        auto json = Assets::LoadJson(path, errors);
        if (!json) return nullptr;
        return std::make_shared<const Prefab>(path, json);
    });
}

}  // namespace engine
