#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_errors.h"
#include "engine/core/asset_ref.h"

namespace engine {

class GameObject;
class Transform;
class Component;

/// A template: a tree of objects written as JSON under assets/ (the stickman, a vehicle, a
/// level, an effect, a UI row). Instantiating it builds a fresh copy.
///
/// Node format:
///   { "name": "wheel", "tag": "vehicle", "layer": "ground", "active": true,
///     "transform": { "position": [x, y, z], "rotation": z or [x, y, z], "scale": s or [x, y, z] },
///     "components": [ { "type": "CircleCollider2D", "radius": 0.5 } ],
///     "children": [ ... ] }
/// A node may instead be a copy of another template with changes:
///   { "template": "templates/hazards/bow.json", "name": "bow_1", "transform": {...},
///     "override": { "Bow": { "attack_range": 30 },             // a component of its root
///                   "arrow_pos": { "active": false, "Transform": {...} } },  // a descendant
///     "components": [...], "children": [...] }                 // added
/// Object references in fields are paths from the root of the file they are written in
/// ("body1/head", "." for the root, "/Canvas/..." from a scene root).
class Prefab {
public:
    Prefab(std::string path, std::shared_ptr<const nlohmann::json> json)
        : path_(std::move(path)), json_(std::move(json)) {}
    const std::string& path() const { return path_; }
    const nlohmann::json& json() const { return *json_; }

    /// Builds a copy under `parent` (or at the root of the active scene), with the template's
    /// local pose. Every field is set before the copy's first Awake. Errors are added to
    /// `errors` (or logged when null); what could be built is returned.
    GameObject* Instantiate(Transform* parent = nullptr, AssetErrors* errors = nullptr) const;
    /// Builds a copy that belongs to no scene and is not woken (tools and the validator).
    GameObject* BuildDetached(AssetErrors& errors) const;

private:
    std::string path_;
    std::shared_ptr<const nlohmann::json> json_;
};

/// Instantiates a template asset; null when the asset is not set.
GameObject* Instantiate(const AssetRef<Prefab>& prefab, Transform* parent = nullptr);
/// Copies a live object with its children and components (their designer fields; references
/// inside the copy point into the copy, others stay).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
/// Copies the object of a component; returns the same component on the copy.
template <class T>
T* Instantiate(T* original_component, Transform* parent = nullptr);

/// Loads the template asset type (registered by the engine).
void RegisterPrefabLoader();

/// Builds objects from template JSON; scenes and templates share it.
class TemplateBuilder {
public:
    explicit TemplateBuilder(AssetErrors& errors);
    ~TemplateBuilder();
    /// Builds a detached tree from `node`, written in `file`.
    GameObject* Build(const nlohmann::json& node, const std::string& file);
    /// Makes absolute paths ("/name/...") find this root first.
    void AddRoot(GameObject* root);
    /// Resolves every reference and wired event of what was built, then lets every component
    /// check its own data.
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {

template <class T>
T* Instantiate(T* original_component, Transform* parent) {
    if (!original_component) return nullptr;
    GameObject* copy = Instantiate(original_component->game_object(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

}  // namespace engine
