#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_errors.h"
#include "engine/core/field_visitor.h"

namespace engine {

/// Collects the references and wired events that a template sets, to be resolved once the
/// whole template has been built (a reference may point at an object defined further down).
class TemplateLinker {
public:
    /// With an `owner`, the field is found again by `slot_path` ("head", "points[2]",
    /// "entries[0].target") in the owner's Fields when it is resolved: a later read of the same
    /// field (a template variant's override) may have resized or replaced the list it lives in.
    /// Without one, `slot` (or `event`) is written directly.
    struct PendingRef {
        Ref<GameObject> base;
        std::string path;
        ObjectId object_id = 0;  // set instead of a path by clones: refers to a live object
        std::unique_ptr<RefSlot> slot;
        std::string file, object, component, field;
        Ref<Component> owner;
        std::string slot_path;
    };
    struct PendingEvent {
        Event* event;
        Ref<GameObject> base;
        std::string path, component, action;
        ObjectId object_id = 0;
        std::string file, object, component_context, field;
        Ref<Component> owner;
        std::string slot_path;
    };

    /// Adds a reference; one with the same owner and slot path replaces the earlier one.
    void AddRef(PendingRef ref);
    void AddEvent(PendingEvent event) { events_.push_back(std::move(event)); }
    /// Drops what was collected for the owner's field at `slot_path` (it was set again: to null,
    /// or to a new list of wired calls).
    void ForgetRef(const Component* owner, const std::string& slot_path);
    void ForgetEvents(const Component* owner, const std::string& slot_path);
    /// Roots that absolute paths ("/name/child") are looked up in first (a scene being built).
    void AddRoot(GameObject* root) { roots_.push_back(root); }
    /// Assigns every collected reference; unresolved paths are errors.
    void Resolve(AssetErrors& errors);

    /// The object at `path` from `base`: "." or "" is base itself, "a/b" a descendant (a part
    /// may be "#3" for the child at that index), "/root/a" from a root of the scene.
    GameObject* FindPath(GameObject* base, const std::string& path) const;

private:
    std::vector<PendingRef> refs_;
    std::vector<PendingEvent> events_;
    std::vector<Ref<GameObject>> roots_;
};

/// Reads designer fields from JSON: a component's object in a template, a data table, or one
/// list entry. Every error names the field; `ReportUnknownKeys` flags names the type does not
/// have (a typo in a template must not pass silently).
class JsonFieldReader final : public FieldVisitor {
public:
    /// Reads the members of `object`. `linker` may be null where references are not allowed.
    JsonFieldReader(const nlohmann::json& object, AssetErrors& errors, TemplateLinker* linker,
                    GameObject* base, std::string prefix = "");
    /// Reads one value: every visit reads `value` itself (list entries).
    static JsonFieldReader ForValue(const nlohmann::json& value, AssetErrors& errors,
                                    TemplateLinker* linker, GameObject* base, std::string field);

    void ReportUnknownKeys(const std::set<std::string>& ignored = {});
    /// The component whose fields are read; references and wired events are then resolved
    /// through it (see TemplateLinker::PendingRef).
    void SetOwner(Component* owner) { owner_ = owner; }

    void VisitFloat(const char* name, float& value) override;
    void VisitInt(const char* name, int& value) override;
    void VisitBool(const char* name, bool& value) override;
    void VisitString(const char* name, std::string& value) override;
    void VisitVec2(const char* name, Vec2& value) override;
    void VisitVec3(const char* name, Vec3& value) override;
    void VisitColor(const char* name, Color& value) override;
    void VisitEnum(const char* name, int& value, const EnumInfo& info) override;
    void VisitRef(const char* name, RefSlot& slot) override;
    void VisitAsset(const char* name, AssetSlot& slot) override;
    void VisitList(const char* name, ListSlot& slot) override;
    void VisitRecord(const char* name, RecordSlot& slot) override;
    void VisitEvent(const char* name, Event& event) override;

    /// Parses a colour: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
    static bool ParseColor(const nlohmann::json& json, Color& out);
    static bool ParseVec3(const nlohmann::json& json, Vec3& out);
    /// A number that fits a float and is finite (1e39 and 1e400 are not).
    static bool ParseFloat(const nlohmann::json& json, float& out);

private:
    const nlohmann::json* Lookup(const char* name);
    std::string FieldName(const char* name) const;
    void Error(const char* name, const std::string& message);

    const nlohmann::json* object_ = nullptr;
    const nlohmann::json* single_ = nullptr;
    AssetErrors& errors_;
    TemplateLinker* linker_;
    GameObject* base_;
    Component* owner_ = nullptr;
    std::string prefix_;
    std::set<std::string> used_;
};

}  // namespace engine
