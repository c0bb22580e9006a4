#pragma once

#include <concepts>
#include <memory>

#include "game/framework/event_target.h"

namespace game {

/// A handler method of a listener class, `void T::Handler(const EventArgs&)`, kept without its
/// type so that the bus can hold handlers of every class in one list. Two EventMethods are
/// equal when they name the same member function.
class EventMethod {
public:
    template <class T>
    requires std::derived_from<T, EventTarget> EventMethod(void (T::*method)(const EventArgs&))
        : impl_(std::make_shared<const Impl<T>>(method)) {}

    /// Calls the method on `target`; nothing when `target` is not of the method's class.
    /// Whatever the handler throws passes to the caller.
    void Invoke(EventTarget* target, const EventArgs& args) const { impl_->Invoke(target, args); }

    friend bool operator==(const EventMethod& a, const EventMethod& b) {
        return a.impl_->Equals(*b.impl_);
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual void Invoke(EventTarget* target, const EventArgs& args) const = 0;
        virtual bool Equals(const Base& other) const = 0;
    };
    template <class T>
    struct Impl final : Base {
        explicit Impl(void (T::*m)(const EventArgs&)) : method(m) {}
        void Invoke(EventTarget* target, const EventArgs& args) const override {
            if (T* t = dynamic_cast<T*>(target)) (t->*method)(args);
        }
        bool Equals(const Base& other) const override {
            const auto* o = dynamic_cast<const Impl*>(&other);
            return o && o->method == method;
        }
        void (T::*method)(const EventArgs&);
    };
    std::shared_ptr<const Base> impl_;
};

}  // namespace game
