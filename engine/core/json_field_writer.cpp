/*
 * Turns visited fields into a JSON tree. Scalars, vectors and colours go straight through Put,
 * while lists and records run a nested writer with the same root and path style and take over its
 * out_. References and event targets both go through PathOf, so the style chosen at construction
 * holds at every depth.
 */
#include "engine/core/json_field_writer.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

using nlohmann::json;

// In single_ mode the name is ignored and the value replaces all of out_, so a list entry of 5
// yields 5 rather than an object holding it.
void JsonFieldWriter::Put(const char* name, json value) {
    if (single_) {
        out_ = std::move(value);
    } else {
        out_[name] = std::move(value);
    }
}

void JsonFieldWriter::VisitVec2(const char* name, Vec2& v) { Put(name, json::array({v.x, v.y})); }
void JsonFieldWriter::VisitVec3(const char* name, Vec3& v) { Put(name, json::array({v.x, v.y, v.z})); }
void JsonFieldWriter::VisitColor(const char* name, Color& c) {
    Put(name, json::array({c.r, c.g, c.b, c.a}));
}
void JsonFieldWriter::VisitEnum(const char* name, int& value, const EnumInfo& info) {
    // The name is written only if ValueOf finds it again; otherwise the plain number keeps the
    // value.
    if (info.ValueOf(info.NameOf(value))) {
        Put(name, info.NameOf(value));
    } else {
        Put(name, value);
    }
}

std::string JsonFieldWriter::NamePath(GameObject* target) {
    std::vector<std::string> parts;
    // Names are gathered from the target up to its topmost parent, then joined in reverse. The
    // target must not be null.
    for (Transform* t = target->transform(); t; t = t->parent()) parts.push_back(t->game_object()->name());
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += "/" + *it;
    return path;
}

json JsonFieldWriter::PathOf(GameObject* target) const {
    if (!target) return nullptr;
    if (paths_ == Paths::ForPeople) return NamePath(target);
    // This check also guards the loop below, which climbs until it meets the root and would run
    // past the top for an outside target. The third child of the root's first child becomes
    // "./#0/#2".
    if (root_ && target->transform()->IsChildOf(root_->transform())) {
        std::vector<int> indices;
        for (Transform* t = target->transform(); t != root_->transform(); t = t->parent()) {
            indices.push_back(t->GetSiblingIndex());
        }
        std::string path = ".";
        for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
            path += "/#" + std::to_string(*it);
        }
        return path;
    }
    return json{{"$id", target->id()}};
}

void JsonFieldWriter::VisitRef(const char* name, RefSlot& slot) { Put(name, PathOf(slot.Target())); }

void JsonFieldWriter::VisitAsset(const char* name, AssetSlot& slot) {
    const std::string path = slot.Path();
    Put(name, path.empty() ? json(nullptr) : json(path));
}

void JsonFieldWriter::VisitList(const char* name, ListSlot& slot) {
    json list = json::array();
    for (std::size_t i = 0; i < slot.Size(); ++i) {
        JsonFieldWriter entry(root_, paths_);
        entry.single_ = true;
        slot.VisitEntry(i, name, entry);
        list.push_back(std::move(entry.out_));
    }
    Put(name, std::move(list));
}

void JsonFieldWriter::VisitRecord(const char* name, RecordSlot& slot) {
    JsonFieldWriter record(root_, paths_);
    slot.Visit(record);
    Put(name, std::move(record.out_));
}

void JsonFieldWriter::VisitEvent(const char* name, Event& event) {
    json calls = json::array();
    for (const auto& call : event.wired_calls()) {
        Component* target = call.target.get();
        // Calls whose target no longer exists are left out, so the list may be shorter than
        // wired_calls().
        if (!target) continue;
        calls.push_back({{"target", PathOf(target->game_object())},
                         {"component", target->TypeName()},
                         {"action", call.action}});
    }
    Put(name, std::move(calls));
}

}  // namespace engine
