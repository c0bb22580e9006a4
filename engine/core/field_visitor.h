#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class AssetErrors;
class FieldVisitor;

/// A field that refers to an object inside the same template or scene (by path).
class RefSlot {
public:
    virtual ~RefSlot() = default;
    /// Points the field at `object` (or the component of the field's type on it). False when
    /// the object has no such component.
    virtual bool Assign(GameObject* object) = 0;
    virtual void Clear() = 0;
    /// The object the field refers to now, or null.
    virtual GameObject* Target() const = 0;
    /// The type the field holds ("GameObject", "Transform" or a component type).
    virtual std::string TargetType() const = 0;
    /// A slot for the same field, kept to assign it later (after a whole template is built).
    virtual std::unique_ptr<RefSlot> Clone() const = 0;
};

/// A field that holds an asset, loaded by path.
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual bool Load(const std::string& path, AssetErrors& errors) = 0;
    virtual std::string Path() const = 0;
    virtual void Clear() = 0;
};

/// A list field: resized to the designer's list, then each entry visited.
class ListSlot {
public:
    virtual ~ListSlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitEntry(std::size_t index, const char* name, FieldVisitor& visitor) = 0;
};

/// A plain record with fields of its own (a struct with a `Fields(FieldVisitor&)` method).
class RecordSlot {
public:
    virtual ~RecordSlot() = default;
    virtual void Visit(FieldVisitor& visitor) = 0;
};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

/// Loads an asset of the given type by path through its registered loader (see assets.h).
std::shared_ptr<const void> LoadAssetOfType(std::type_index type, const std::string& path,
                                            AssetErrors& errors);

/// Visits a component's (or record's) designer fields. One `Fields` method per type lists them
/// once; the template reader, the writer, the validator and the script runner are visitors.
///
///   void Bone::Fields(engine::FieldVisitor& v) {
///       v("force_break_bone", force_break_bone);
///       v("sprite", sprite);            // Ref<SpriteRenderer>, a path in the template
///       v("par_impacts", par_impacts);  // std::vector<Ref<ParticleSystem>>
///   }
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void VisitFloat(const char* name, float& value) = 0;
    virtual void VisitInt(const char* name, int& value) = 0;
    virtual void VisitBool(const char* name, bool& value) = 0;
    virtual void VisitString(const char* name, std::string& value) = 0;
    virtual void VisitVec2(const char* name, Vec2& value) = 0;
    virtual void VisitVec3(const char* name, Vec3& value) = 0;
    virtual void VisitColor(const char* name, Color& value) = 0;
    virtual void VisitEnum(const char* name, int& value, const EnumInfo& info) = 0;
    virtual void VisitRef(const char* name, RefSlot& slot) = 0;
    virtual void VisitAsset(const char* name, AssetSlot& slot) = 0;
    virtual void VisitList(const char* name, ListSlot& slot) = 0;
    virtual void VisitRecord(const char* name, RecordSlot& slot) = 0;
    virtual void VisitEvent(const char* name, Event& event) = 0;

    template <class T>
    void operator()(const char* name, T& value);
};

namespace detail {

GameObject* ObjectOf(Object* object);

template <class T>
class RefSlotFor final : public RefSlot {
public:
    explicit RefSlotFor(Ref<T>& ref) : ref_(ref) {}
    bool Assign(GameObject* object) override {
        if (!object) {
            ref_.reset();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            ref_ = object;
            return true;
        } else {
            T* found = object->template GetComponent<T>();
            ref_ = found;
            return found != nullptr;
        }
    }
    void Clear() override { ref_.reset(); }
    GameObject* Target() const override {
        T* target = ref_.get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return target;
        } else {
            return target->game_object();
        }
    }
    std::string TargetType() const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "GameObject";
        } else {
            return T::kTypeName;
        }
    }
    std::unique_ptr<RefSlot> Clone() const override { return std::make_unique<RefSlotFor>(ref_); }

private:
    Ref<T>& ref_;
};

template <class T>
class AssetSlotFor final : public AssetSlot {
public:
    explicit AssetSlotFor(AssetRef<T>& ref) : ref_(ref) {}
    bool Load(const std::string& path, AssetErrors& errors) override {
        auto asset = std::static_pointer_cast<const T>(
            LoadAssetOfType(std::type_index(typeid(T)), path, errors));
        ref_ = AssetRef<T>(path, asset);
        return asset != nullptr;
    }
    std::string Path() const override { return ref_.path(); }
    void Clear() override { ref_ = AssetRef<T>(); }

private:
    AssetRef<T>& ref_;
};

template <class T>
class ListSlotFor final : public ListSlot {
public:
    explicit ListSlotFor(std::vector<T>& list) : list_(list) {}
    std::size_t Size() const override { return list_.size(); }
    void Resize(std::size_t size) override { list_.resize(size); }
    void VisitEntry(std::size_t index, const char* name, FieldVisitor& v) override {
        v(name, list_[index]);
    }

private:
    std::vector<T>& list_;
};

template <class T>
class RecordSlotFor final : public RecordSlot {
public:
    explicit RecordSlotFor(T& record) : record_(record) {}
    void Visit(FieldVisitor& v) override { record_.Fields(v); }

private:
    T& record_;
};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, float>) {
        VisitFloat(name, value);
    } else if constexpr (std::is_same_v<T, int>) {
        VisitInt(name, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        VisitBool(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        VisitString(name, value);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        VisitVec2(name, value);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        VisitVec3(name, value);
    } else if constexpr (std::is_same_v<T, Color>) {
        VisitColor(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        VisitEnum(name, raw, EnumNames<T>());
        value = static_cast<T>(raw);
    } else if constexpr (IsRef<T>::value) {
        detail::RefSlotFor slot(value);
        VisitRef(name, slot);
    } else if constexpr (IsAssetRef<T>::value) {
        detail::AssetSlotFor slot(value);
        VisitAsset(name, slot);
    } else if constexpr (IsVector<T>::value) {
        detail::ListSlotFor slot(value);
        VisitList(name, slot);
    } else if constexpr (std::is_same_v<T, Event>) {
        VisitEvent(name, value);
    } else if constexpr (HasFields<T>) {
        detail::RecordSlotFor slot(value);
        VisitRecord(name, slot);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be listed in Fields");
    }
}

}  // namespace engine
