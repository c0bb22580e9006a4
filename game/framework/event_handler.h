#pragma once

#include <vector>

#include "game/framework/event_key.h"
#include "game/framework/event_method.h"
#include "game/framework/event_target.h"

namespace game {

/// One handler a listener class declares: the message and the member function that takes it.
struct EventHandler {
    EventKey key;
    EventMethod method;
};

/// The handlers of a listener class, in registration order.
using EventHandlerList = std::vector<EventHandler>;

/// A class lists its handlers once, in a static member function, and its base registers them
/// (EventClass at construction, EventBehaviour and SingletonBehivour on enable):
///
///   class SceneData : public SingletonBehivour<SceneData> {
///       ...
///       void LoadScene(const EventArgs& args);   // reads a SceneEnum from args[0]
///       static const EventHandlerList& EventHandlers() {
///           static const EventHandlerList handlers = {{EventKey::LoadScene,
///           &SceneData::LoadScene}}; return handlers;
///       }
///   };
///
/// A handler may be private; the list is written inside the class.
template <class T>
concept HasEventHandlers = requires {
    { T::EventHandlers() } -> std::convertible_to<const EventHandlerList&>;
};

/// Listens with every handler of `handlers` for `target` (creating the bus if needed).
void ListenHandlers(EventTarget* target, const EventHandlerList& handlers);
/// Removes one occurrence of every handler of `handlers` for `target`; nothing when the bus
/// does not exist (it is never created just to remove).
void RemoveHandlers(EventTarget* target, const EventHandlerList& handlers);

}  // namespace game
