#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

using ObjectId = std::uint64_t;

class Object;

/// The shared cell between an object and every handle to it. The engine clears `object` when the
/// object is destroyed; handles read it to know whether their object still lives. Counted by
/// hand (the object holds one count, each Ref one more): objects and handles live on the main
/// thread only, and a plain count keeps every component and handle small.
struct ObjectControl {
    Object* object = nullptr;
    std::uint32_t refs = 1;
};

namespace detail {
void DeleteControl(ObjectControl* control);
inline void Retain(ObjectControl* control) {
    if (control) ++control->refs;
}
inline void Release(ObjectControl* control) {
    if (control && --control->refs == 0) DeleteControl(control);
}
}  // namespace detail

/// Base of everything that can be destroyed: game objects and components. Not copyable.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique, increasing id, given at construction. Used to order anything that must be
    /// deterministic.
    ObjectId id() const { return id_; }

    /// False once the object has been destroyed (for `Destroy`, at the end of that frame).
    bool alive() const { return control_->object != nullptr; }

    ObjectControl* control() const { return control_; }

protected:
    /// Called by the engine when the object dies: every Ref to it reads false from now on.
    void MarkDead() { control_->object = nullptr; }
    friend class World;

private:
    ObjectId id_;
    ObjectControl* control_;
};

/// A weak handle to an object. `if (ref)` is false once the object has been destroyed.
/// Every field that points at another object, and every static `instance`, is a Ref.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Through Object, so that a component field named `control` cannot hide the accessor.
    Ref(T* object)
        : control_(object ? static_cast<const Object*>(object)->control() : nullptr), ptr_(object) {
        detail::Retain(control_);
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& other) : control_(other.control_), ptr_(other.ptr_) { detail::Retain(control_); }
    Ref(Ref&& other) noexcept
        : control_(std::exchange(other.control_, nullptr)), ptr_(std::exchange(other.ptr_, nullptr)) {}
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            detail::Retain(other.control_);
            detail::Release(control_);
            control_ = other.control_;
            ptr_ = other.ptr_;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::Release(control_);
            control_ = std::exchange(other.control_, nullptr);
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }
    ~Ref() { detail::Release(control_); }

    /// The object, or null when there is none or it has been destroyed.
    T* get() const { return control_ && control_->object ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        detail::Release(control_);
        control_ = nullptr;
        ptr_ = nullptr;
    }

    /// The same object, alive or not.
    bool Is(const T* other) const { return ptr_ == other && other != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectControl* control_ = nullptr;
    T* ptr_ = nullptr;
};

/// Resets the id counter; part of ResetStatics.
void ResetObjectIds();

}  // namespace engine
