#pragma once

#include "engine/core/component.h"
#include "game/framework/event_handler.h"

namespace game {

/// Base of listener components: the handlers of Handlers() listen while the component is
/// enabled and active, and are removed when it is disabled (destruction disables first).
/// A derived class that overrides OnEnable or OnDisable calls these first.
class EventBehaviour : public engine::Component, public EventTarget {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The handlers of this component; none by default. SingletonBehivour<T> answers with
    /// T::EventHandlers(); other derived classes override this.
    virtual const EventHandlerList& Handlers() const;
};

}  // namespace game
