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
    struct PendingRef {
        Ref<GameObject> base;
        std::string path;
        ObjectId object_id = 0;  // set instead of a path by clones: refers to a live object
        std::unique_ptr<RefSlot> slot;
        std::string file, object, component, field;
    };
    struct PendingEvent {
        Event* event;
        Ref<GameObject> base;
        std::string path, component, action;
        ObjectId object_id = 0;
        std::string file, object, component_context, field;
    };

    void AddRef(PendingRef ref) { refs_.push_back(std::move(ref)); }
    void AddEvent(PendingEvent event) { events_.push_back(std::move(event)); }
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

private:
    const nlohmann::json* Lookup(const char* name);
    std::string FieldName(const char* name) const;
    void Error(const char* name, const std::string& message);

    const nlohmann::json* object_ = nullptr;
    const nlohmann::json* single_ = nullptr;
    AssetErrors& errors_;
    TemplateLinker* linker_;
    GameObject* base_;
    std::string prefix_;
    std::set<std::string> used_;
};

}  // namespace engine
