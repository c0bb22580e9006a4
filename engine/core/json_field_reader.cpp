/*
 * Reads JSON into designer fields in two passes. JsonFieldReader sets plain values, assets, lists
 * and records at once, but queues object references and wired events in the TemplateLinker, since
 * their targets may not be built yet. Resolve later finds the targets, walks each living owner's
 * fields with a SlotWalker, fills the slots whose paths match and empties the queues. A field
 * absent from the JSON keeps its value, so a variant can be read over its template. Errors go to
 * AssetErrors and reading carries on.
 */
#include "engine/core/json_field_reader.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "engine/core/assets.h"
#include "engine/core/json_text.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

using nlohmann::json;

// ---------------------------------------------------------------- linker

GameObject* TemplateLinker::FindPath(GameObject* base, const std::string& path) const {
    // Follows the path one segment at a time: "#2" is GetChild(2), ".." the parent, "." or an
    // empty segment stays put, and other text is a name given to Find. "#1/../door" thus goes to a
    // child, back up, and on to "door". An empty path gives the starting node, and a step that
    // finds nothing ends the walk with null.
    auto walk = [](Transform* from, const std::string& rest) -> Transform* {
        Transform* node = from;
        std::size_t start = 0;
        while (node && start < rest.size()) {
            const std::size_t slash = rest.find('/', start);
            const std::string part =
                rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!part.empty() && part[0] == '#') {
                // atoi gives 0 when no digits follow, so a bare "#" means GetChild(0).
                node = node->GetChild(std::atoi(part.c_str() + 1));
            } else if (part == "..") {
                node = node->parent();
            } else if (!part.empty() && part != ".") {
                node = node->Find(part);
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return node;
    };
    // The first segment of a rooted path names a root and the rest is walked from it: "/a/b/c"
    // splits into "a" and "b/c", while "/a" leaves an empty tail and yields the root itself. The
    // base plays no part here.
    if (!path.empty() && path[0] == '/') {
        const std::string rest = path.substr(1);
        const auto slash = rest.find('/');
        const std::string head = rest.substr(0, slash);
        const std::string tail = slash == std::string::npos ? "" : rest.substr(slash + 1);
        // The linker's own roots come first, so they win over roots of the same name in loaded
        // scenes.
        std::vector<GameObject*> candidates;
        for (const auto& root : roots_) {
            if (root) candidates.push_back(root.get());
        }
        if (World* world = World::current()) {
            for (Scene* scene : world->loaded_scenes()) {
                for (GameObject* root : scene->roots()) candidates.push_back(root);
            }
        }
        for (GameObject* root : candidates) {
            if (root->name() != head) continue;
            // Roots may share a name; when the tail is missing under this one, the next is tried.
            if (Transform* found = walk(root->transform(), tail)) return found->game_object();
        }
        return nullptr;
    }
    if (!base) return nullptr;
    Transform* found = walk(base->transform(), path);
    return found ? found->game_object() : nullptr;
}

void TemplateLinker::AddRef(PendingRef ref) {
    // The latest reading of a field wins. If both entries stayed, Resolve would assign the slot
    // twice and could report a path that a variant has already replaced. References without an
    // owner have no such key and are simply added.
    if (ref.owner) ForgetRef(ref.owner.get(), ref.slot_path);
    refs_.push_back(std::move(ref));
}

void TemplateLinker::ForgetRef(const Component* owner, const std::string& slot_path) {
    std::erase_if(refs_, [&](const PendingRef& r) {
        return r.owner.get() == owner && r.slot_path == slot_path;
    });
}

void TemplateLinker::ForgetEvents(const Component* owner, const std::string& slot_path) {
    // Drops every pending call of the slot, since the calls of one event share its path.
    // VisitEvent therefore does this once before its loop; done per call, it would leave just the
    // last one.
    std::erase_if(events_, [&](const PendingEvent& e) {
        return e.owner.get() == owner && e.slot_path == slot_path;
    });
}

namespace {

/// Walks a component's fields and hands every reference and event to `on_ref` / `on_event`
/// with its path, spelled as JsonFieldReader spells field names.
class SlotWalker final : public FieldVisitor {
public:
    using RefFn = std::function<void(const std::string&, RefSlot&)>;
    using EventFn = std::function<void(const std::string&, Event&)>;
    // With `single` the prefix is already the full path of a list entry and field names are
    // ignored. Otherwise names are joined to the prefix with a dot.
    SlotWalker(const RefFn& on_ref, const EventFn& on_event, std::string prefix, bool single)
        : on_ref_(on_ref), on_event_(on_event), prefix_(std::move(prefix)), single_(single) {}

    // Plain values and assets were set while reading, so there is nothing to link in them.
    void VisitFloat(const char*, float&) override {}
    void VisitInt(const char*, int&) override {}
    void VisitBool(const char*, bool&) override {}
    void VisitString(const char*, std::string&) override {}
    void VisitVec2(const char*, Vec2&) override {}
    void VisitVec3(const char*, Vec3&) override {}
    void VisitColor(const char*, Color&) override {}
    void VisitEnum(const char*, int&, const EnumInfo&) override {}
    void VisitAsset(const char*, AssetSlot&) override {}
    void VisitRef(const char* name, RefSlot& slot) override { on_ref_(Path(name), slot); }
    void VisitEvent(const char* name, Event& event) override { on_event_(Path(name), event); }
    void VisitList(const char* name, ListSlot& slot) override {
        const std::string field = Path(name);
        for (std::size_t i = 0; i < slot.Size(); ++i) {
            // The second entry of "waves" gets the path "waves[1]". If it is a record, VisitRecord
            // starts a walker with that prefix and `single` off, so its field "target" becomes
            // "waves[1].target".
            SlotWalker entry(on_ref_, on_event_, field + "[" + std::to_string(i) + "]", true);
            slot.VisitEntry(i, name, entry);
        }
    }
    void VisitRecord(const char* name, RecordSlot& slot) override {
        SlotWalker record(on_ref_, on_event_, Path(name), false);
        slot.Visit(record);
    }

private:
    std::string Path(const char* name) const {
        if (single_) return prefix_;
        return prefix_.empty() ? std::string(name) : prefix_ + "." + name;
    }
    // Held by reference and shared with the nested walkers, so both functions must outlive the
    // walk.
    const RefFn& on_ref_;
    const EventFn& on_event_;
    std::string prefix_;
    bool single_;
};

}  // namespace

// Call this once the objects that the paths may name exist. A target that cannot be found is
// reported and the remaining entries are still processed.
void TemplateLinker::Resolve(AssetErrors& errors) {
    World* world = World::current();
    // Scans the world's objects for each reference made by id, inactive ones included.
    auto by_id = [world](ObjectId id) -> GameObject* {
        for (GameObject* g : world->AllObjects(true)) {
            if (g->id() == id) return g;
        }
        return nullptr;
    };
    auto assign = [&](PendingRef& ref, RefSlot& slot) {
        // The reader has moved on by now, so the file, object and component noted while reading
        // are put back for the messages.
        AssetErrors::Scope scope(errors, ref.file, ref.object, ref.component);
        GameObject* target = ref.object_id ? by_id(ref.object_id) : FindPath(ref.base.get(), ref.path);
        if (!target) {
            errors.AddField(ref.field, "no object at path '" + ref.path + "'");
            return;
        }
        // When the component is missing, Assign has also set the field to null.
        if (!slot.Assign(target)) {
            errors.AddField(ref.field, "'" + ref.path + "' has no " + slot.TargetType());
        }
    };
    auto wire = [&](PendingEvent& ev, Event& event) {
        AssetErrors::Scope scope(errors, ev.file, ev.object, ev.component_context);
        GameObject* target = ev.object_id ? by_id(ev.object_id) : FindPath(ev.base.get(), ev.path);
        if (!target) {
            errors.AddField(ev.field, "no object at path '" + ev.path + "'");
            return;
        }
        Component* component = target->GetComponentByName(ev.component);
        if (!component) {
            errors.AddField(ev.field, "'" + ev.path + "' has no " + ev.component);
            return;
        }
        // Checked now because Invoke does not report an action name it cannot find.
        const auto names = ActionNames(component);
        if (std::find(names.begin(), names.end(), ev.action) == names.end()) {
            errors.AddField(ev.field, ev.component + " has no action '" + ev.action + "'");
            return;
        }
        event.AddWiredCall(component, ev.action);
    };

    // Owned entries are looked up by path through their owner's fields, one walk per owner.
    std::vector<Component*> owners;
    // Both maps point into refs_ and events_, so neither vector may grow or shrink until the walks
    // are done.
    std::map<const Component*, std::vector<PendingRef*>> refs_of;
    std::map<const Component*, std::vector<PendingEvent*>> events_of;
    for (auto& ref : refs_) {
        if (!ref.owner) {
            // Without an owner the slot is written directly; an owner that died takes its
            // references with it.
            if (ref.slot) assign(ref, *ref.slot);
            continue;
        }
        auto& list = refs_of[ref.owner.get()];
        if (list.empty() && !events_of.count(ref.owner.get())) owners.push_back(ref.owner.get());
        list.push_back(&ref);
    }
    for (auto& ev : events_) {
        if (!ev.owner) {
            // An event read with an owner has no direct pointer, so one whose owner has died is
            // passed over here.
            if (ev.event) wire(ev, *ev.event);
            continue;
        }
        auto& list = events_of[ev.owner.get()];
        // An owner that has references as well is already in the list. Walking it twice would wire
        // its events twice.
        if (list.empty() && !refs_of.count(ev.owner.get())) owners.push_back(ev.owner.get());
        list.push_back(&ev);
    }
    for (Component* owner : owners) {
        // An owner with just references or just events gets an empty list for the other kind here.
        // Adding to a std::map leaves earlier references to its values valid.
        const std::vector<PendingRef*>& refs = refs_of[owner];
        const std::vector<PendingEvent*>& events = events_of[owner];
        // An entry whose path is not met any more (its list was overridden by a shorter one) is
        // dropped without a word.
        const SlotWalker::RefFn on_ref = [&](const std::string& path, RefSlot& slot) {
            // The whole list is tried for each slot met, and events need that: several calls may
            // share one path, and they are wired in the order they were queued.
            for (PendingRef* ref : refs) {
                if (ref->slot_path == path) assign(*ref, slot);
            }
        };
        const SlotWalker::EventFn on_event = [&](const std::string& path, Event& event) {
            for (PendingEvent* ev : events) {
                if (ev->slot_path == path) wire(*ev, event);
            }
        };
        SlotWalker walker(on_ref, on_event, "", false);
        owner->Fields(walker);
    }
    // The queues start empty for the next batch; entries left here would be applied again by a
    // second Resolve.
    refs_.clear();
    events_.clear();
}

// ---------------------------------------------------------------- reader

JsonFieldReader::JsonFieldReader(const json& object, AssetErrors& errors, TemplateLinker* linker,
                                 GameObject* base, std::string prefix)
    : errors_(errors), linker_(linker), base_(base), prefix_(std::move(prefix)) {
    if (object.is_object()) {
        // Only the address is kept, so the JSON must outlive the reader. When it is not an object,
        // the single error below stands for the whole value, and Lookup then treats its fields as
        // absent.
        object_ = &object;
    } else {
        errors_.AddField(prefix_, "expected an object of fields");
    }
}

JsonFieldReader JsonFieldReader::ForValue(const json& value, AssetErrors& errors,
                                          TemplateLinker* linker, GameObject* base,
                                          std::string field) {
    // The constructor insists on an object, so it is given an empty one to keep a plain number or
    // text from being reported. The reader is then switched to the single value, which Lookup
    // returns whatever name it is asked for.
    static const json empty = json::object();
    JsonFieldReader reader(empty, errors, linker, base, std::move(field));
    reader.object_ = nullptr;
    reader.single_ = &value;
    return reader;
}

// Null tells the caller to leave the field as it is.
const json* JsonFieldReader::Lookup(const char* name) {
    if (single_) return single_;
    if (!object_) return nullptr;
    auto it = object_->find(name);
    if (it == object_->end()) return nullptr;
    // Marked before the type is checked, so a known field with a bad value is not reported as
    // unknown too.
    used_.insert(name);
    return &*it;
}

// Must spell paths exactly as SlotWalker::Path does: prefix "spawn" and name "rate" give
// "spawn.rate". Resolve compares the two texts and silently drops an entry that matches no slot.
std::string JsonFieldReader::FieldName(const char* name) const {
    if (single_) return prefix_;
    return prefix_.empty() ? std::string(name) : prefix_ + "." + name;
}

void JsonFieldReader::Error(const char* name, const std::string& message) {
    errors_.AddField(FieldName(name), message);
}

// Call this after the fields have been visited, since a key counts as known once Lookup has asked
// for it. Readers made by ForValue have no keys and report nothing.
void JsonFieldReader::ReportUnknownKeys(const std::set<std::string>& ignored) {
    if (!object_) return;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        if (!used_.count(it.key()) && !ignored.count(it.key())) {
            errors_.AddField(FieldName(it.key().c_str()), "unknown field");
        }
    }
}

// On failure `out` keeps its value. 3e38 passes, while 1e39 is a valid double but too large for a
// float.
bool JsonFieldReader::ParseFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // A double past a float's range would become infinity, which no field can use.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

void JsonFieldReader::VisitFloat(const char* name, float& value) {
    const json* j = Lookup(name);
    if (!j) return;
    // Tested apart from ParseFloat so that a wrong type and a number out of range get different
    // messages.
    if (!j->is_number()) return Error(name, "expected a number, found " + DescribeJson(*j));
    if (!ParseFloat(*j, value)) return Error(name, DescribeJson(*j) + " is past the range of a number here");
}

void JsonFieldReader::VisitInt(const char* name, int& value) {
    const json* j = Lookup(name);
    if (!j) return;
    // The test goes by how the number is written: 3 is accepted, 3.0 is stored as a floating-point
    // value and refused.
    if (!j->is_number_integer()) return Error(name, "expected a whole number, found " + DescribeJson(*j));
    long long v = 0;
    // The limits are checked before narrowing, so 2147483648 is an error and does not wrap to a
    // negative int.
    if (!JsonToInt(*j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) {
        return Error(name, DescribeJson(*j) + " is past the range of a whole number");
    }
    value = static_cast<int>(v);
}

void JsonFieldReader::VisitBool(const char* name, bool& value) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_boolean()) return Error(name, "expected true or false, found " + DescribeJson(*j));
    value = j->get<bool>();
}

void JsonFieldReader::VisitString(const char* name, std::string& value) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_string()) return Error(name, "expected a text, found " + DescribeJson(*j));
    value = j->get<std::string>();
}

bool JsonFieldReader::ParseVec3(const json& j, Vec3& out) {
    // Parsed into locals first, so `out` is either set as a whole or left alone. z stays 0 for a
    // list of two: [1, 2] gives (1, 2, 0).
    float x = 0, y = 0, z = 0;
    if (j.is_number()) {
        if (!ParseFloat(j, x)) return false;
        out = Vec3(x);
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    if (!ParseFloat(j[0], x) || !ParseFloat(j[1], y) || (j.size() == 3 && !ParseFloat(j[2], z))) {
        return false;
    }
    out = Vec3(x, y, z);
    return true;
}

void JsonFieldReader::VisitVec2(const char* name, Vec2& value) {
    const json* j = Lookup(name);
    if (!j) return;
    float x = 0, y = 0;
    if (!j->is_array() || j->size() != 2 || !ParseFloat((*j)[0], x) || !ParseFloat((*j)[1], y)) {
        return Error(name, "expected [x, y] of finite numbers, found " + DescribeJson(*j));
    }
    value = Vec2(x, y);
}

void JsonFieldReader::VisitVec3(const char* name, Vec3& value) {
    const json* j = Lookup(name);
    if (!j) return;
    // ParseVec3 also takes a lone number, which is not allowed for a field, so it is ruled out
    // first.
    if (j->is_number() || !ParseVec3(*j, value)) {
        return Error(name, "expected [x, y] or [x, y, z], found " + DescribeJson(*j));
    }
}

bool JsonFieldReader::ParseColor(const json& j, Color& out) {
    if (j.is_string()) {
        auto c = Color::Parse(j.get<std::string>());
        if (!c) return false;
        out = *c;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] is an opaque red. Numbers are not clamped to 0..1.
        float c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!ParseFloat(j[i], c[i])) return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

void JsonFieldReader::VisitColor(const char* name, Color& value) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!ParseColor(*j, value)) {
        Error(name, "expected a colour \"#rrggbb[aa]\" or [r, g, b, a], found " + DescribeJson(*j));
    }
}

void JsonFieldReader::VisitEnum(const char* name, int& value, const EnumInfo& info) {
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_string()) {
        auto v = info.ValueOf(j->get<std::string>());
        if (!v) return Error(name, "'" + j->get<std::string>() + "' is not a " + info.type_name);
        value = *v;
    } else if (long long v = 0; j->is_number_integer() &&
                                JsonToInt(*j, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), v)) {
        // A number is taken without a look at `info`, so it may be a value that has no name.
        value = static_cast<int>(v);
    } else {
        Error(name, std::string("expected a ") + info.type_name + " name, found " + DescribeJson(*j));
    }
}

void JsonFieldReader::VisitRef(const char* name, RefSlot& slot) {
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_null()) {
        // Also what an earlier read of this field (the template under a variant) left pending.
        if (linker_ && owner_) linker_->ForgetRef(owner_, FieldName(name));
        return slot.Clear();
    }
    // Comes after the null case, so clearing a reference works even where references are not
    // allowed.
    if (!linker_) return Error(name, "object references are not allowed here");
    TemplateLinker::PendingRef pending;
    pending.base = base_;
    if (j->is_string()) {
        pending.path = j->get<std::string>();
    } else if (j->is_object() && j->contains("$id") && (*j)["$id"].is_number_unsigned()) {
        pending.object_id = (*j)["$id"].get<ObjectId>();
        // Resolve searches by the id; this text just stands in for the path in its messages.
        pending.path = "$id " + std::to_string(pending.object_id);
    } else {
        return Error(name, "expected a path to an object, found " + DescribeJson(*j));
    }
    if (owner_) {
        // An owned slot is remembered by path and not by address, because a later reading may
        // resize the list that holds it and move its entries.
        pending.owner = owner_;
        pending.slot_path = FieldName(name);
    } else {
        // The clone refers to the field itself, so without an owner the field must stay where it
        // is until Resolve.
        pending.slot = slot.Clone();
    }
    // Noted now because Resolve reports its errors long after this context has changed.
    pending.file = errors_.file();
    pending.object = errors_.object();
    pending.component = errors_.component();
    pending.field = FieldName(name);
    linker_->AddRef(std::move(pending));
}

void JsonFieldReader::VisitAsset(const char* name, AssetSlot& slot) {
    const json* j = Lookup(name);
    if (!j) return;
    if (j->is_null()) return slot.Clear();
    if (!j->is_string()) return Error(name, "expected an asset path, found " + DescribeJson(*j));
    const std::string path = j->get<std::string>();
    // Loading collects its messages separately so that on failure each can be reported under this
    // field's name.
    AssetErrors inner;
    if (!slot.Load(path, inner)) {
        // A loader that fails without saying why must still leave an error.
        if (inner.empty()) {
            Error(name, "cannot load '" + path + "'");
        } else {
            for (const auto& m : inner.messages()) Error(name, m);
        }
    } else {
        errors_.Merge(inner);
    }
}

void JsonFieldReader::VisitList(const char* name, ListSlot& slot) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_array()) return Error(name, "expected a list, found " + DescribeJson(*j));
    // Entries that survive the resize are read in place. With three entries and a JSON list of
    // two, the third is dropped and the first two keep the record fields that the JSON leaves out.
    slot.Resize(j->size());
    const std::string field = FieldName(name);
    for (std::size_t i = 0; i < j->size(); ++i) {
        const std::string entry = field + "[" + std::to_string(i) + "]";
        JsonFieldReader reader = ForValue((*j)[i], errors_, linker_, base_, entry);
        // Passed on by hand because the constructor does not take it. Without it, references
        // inside entries would be queued by address instead of by path.
        reader.owner_ = owner_;
        slot.VisitEntry(i, name, reader);
    }
}

void JsonFieldReader::VisitRecord(const char* name, RecordSlot& slot) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_object()) return Error(name, "expected an object, found " + DescribeJson(*j));
    JsonFieldReader reader(*j, errors_, linker_, base_, FieldName(name));
    reader.owner_ = owner_;
    slot.Visit(reader);
    // The nested reader tracks its own used keys, so it must report them itself; the outer reader
    // sees the record as one key.
    reader.ReportUnknownKeys();
}

void JsonFieldReader::VisitEvent(const char* name, Event& event) {
    const json* j = Lookup(name);
    if (!j) return;
    if (!j->is_array()) {
        return Error(name, "expected a list of {\"target\", \"component\", \"action\"}");
    }
    if (!linker_) return Error(name, "wired events are not allowed here");
    event.ClearWiredCalls();
    // A variant's list of calls replaces the template's, which may still be pending.
    if (owner_) linker_->ForgetEvents(owner_, FieldName(name));
    // A malformed call is reported and skipped, and the others are still queued.
    for (std::size_t i = 0; i < j->size(); ++i) {
        const json& call = (*j)[i];
        const std::string field = FieldName(name) + "[" + std::to_string(i) + "]";
        if (!call.is_object() || !call.contains("component") || !call.contains("action") ||
            !call["component"].is_string() || !call["action"].is_string()) {
            errors_.AddField(field, "expected {\"target\": path, \"component\": type, \"action\": name}");
            continue;
        }
        TemplateLinker::PendingEvent pending;
        // One or the other is set: the address for an event without an owner, otherwise the owner
        // and slot path, which hold even if the event is moved.
        pending.event = owner_ ? nullptr : &event;
        pending.owner = owner_;
        pending.slot_path = FieldName(name);
        pending.base = base_;
        // A call without a target acts on the base object itself, as "." does not leave the
        // starting node.
        pending.path = ".";
        if (call.contains("target")) {
            const json& target = call["target"];
            if (target.is_string()) {
                pending.path = target.get<std::string>();
            } else if (target.is_object() && target.contains("$id") && target["$id"].is_number_unsigned()) {
                pending.object_id = target["$id"].get<ObjectId>();
            } else {
                errors_.AddField(field, "the target must be a path");
                continue;
            }
        }
        pending.component = call["component"].get<std::string>();
        pending.action = call["action"].get<std::string>();
        pending.file = errors_.file();
        pending.object = errors_.object();
        pending.component_context = errors_.component();
        pending.field = field;
        linker_->AddEvent(std::move(pending));
    }
}

// Data tables: no references, unknown keys are errors.
void ReadRecordFromJson(const json& j, RecordSlot& record, AssetErrors& errors) {
    // Having no linker is what makes VisitRef and VisitEvent refuse their values. If `j` is not an
    // object, one error is added, the record keeps its values and no unknown keys are reported.
    JsonFieldReader reader(j, errors, nullptr, nullptr);
    record.Visit(reader);
    reader.ReportUnknownKeys();
}

}  // namespace engine
