#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"

namespace engine {

/// Writes designer fields as JSON, in the form the reader takes back. Used to copy live objects
/// (a clone is written and read again) and by the script runner's `dump` and `expect-field`.
class JsonFieldWriter final : public FieldVisitor {
public:
    enum class Paths {
        /// References inside `root` as child-index paths ("#0/#2"), others as {"$id": n}:
        /// exact, for copies.
        ForCopy,
        /// References as readable name paths ("/Home/Canvas/btn_play"): for people.
        ForPeople,
    };
    JsonFieldWriter(GameObject* root, Paths paths) : root_(root), paths_(paths) {}

    nlohmann::json& result() { return out_; }

    void VisitFloat(const char* name, float& value) override { Put(name, value); }
    void VisitInt(const char* name, int& value) override { Put(name, value); }
    void VisitBool(const char* name, bool& value) override { Put(name, value); }
    void VisitString(const char* name, std::string& value) override { Put(name, value); }
    void VisitVec2(const char* name, Vec2& value) override;
    void VisitVec3(const char* name, Vec3& value) override;
    void VisitColor(const char* name, Color& value) override;
    void VisitEnum(const char* name, int& value, const EnumInfo& info) override;
    void VisitRef(const char* name, RefSlot& slot) override;
    void VisitAsset(const char* name, AssetSlot& slot) override;
    void VisitList(const char* name, ListSlot& slot) override;
    void VisitRecord(const char* name, RecordSlot& slot) override;
    void VisitEvent(const char* name, Event& event) override;

    /// The path of `target` as this writer writes references.
    nlohmann::json PathOf(GameObject* target) const;
    /// "/root/child/..." by names.
    static std::string NamePath(GameObject* target);

private:
    void Put(const char* name, nlohmann::json value);

    GameObject* root_;
    Paths paths_;
    nlohmann::json out_ = nlohmann::json::object();
    bool single_ = false;  // writing one list entry: the value itself
    friend class ListEntryWriter;
};

}  // namespace engine
