#pragma once

#include "game/framework/event_handler.h"

namespace game {

/// Base of plain (non-component) listener classes. `T` is the derived class; when it declares
/// `static const EventHandlerList& EventHandlers()`, those handlers listen from construction
/// until destruction. Not copyable: a copy would leave the bus holding a stale listener.
template <class T>
class EventClass : public EventTarget {
public:
    EventClass(const EventClass&) = delete;
    EventClass& operator=(const EventClass&) = delete;

protected:
    EventClass() {
        if constexpr (HasEventHandlers<T>) ListenHandlers(this, T::EventHandlers());
    }
    ~EventClass() override {
        if constexpr (HasEventHandlers<T>) RemoveHandlers(this, T::EventHandlers());
    }
};

}  // namespace game
