#pragma once

#include <map>
#include <utility>
#include <vector>

#include "game/framework/event_handler.h"
#include "game/framework/singleton.h"

namespace game {

/// The event bus: handlers by message and listener. Listener classes normally do not call it
/// directly; their base registers the handlers they list (see HasEventHandlers). The game
/// registers handlers but pushes no message today.
class EventManager : public Singleton<EventManager> {
public:
    using MethodList = std::vector<EventMethod>;
    /// Listeners of one message with their methods, in the order they first listened.
    using TargetMethods = std::vector<std::pair<EventTarget*, MethodList>>;

    /// Every registration. Lists and listeners emptied by Remove stay in place.
    std::map<EventKey, TargetMethods> dic;

    /// Appends `method` to the list of `target` under `key`; the same method may be listed
    /// more than once.
    void Listen(EventKey key, EventTarget* target, EventMethod method);
    /// Removes one occurrence of `method` from the list of `target` under `key`, if present.
    void Remove(EventKey key, EventTarget* target, const EventMethod& method);
    /// Calls every method listed under `key` with `datas`: listeners in the order they first
    /// listened, each one's methods in list order. A handler may listen or remove while the
    /// message is delivered. What a handler throws passes to the caller.
    void Push(EventKey key, const EventArgs& datas);
};

}  // namespace game
